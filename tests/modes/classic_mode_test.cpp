/*
 * Plays the classic mode by feeding scores to the score display, which is what completes rounds,
 * and reads the results from the mode's public fields, the scene's labels and panels, and the
 * preference store. Tests start from a chosen "LastLevel", since that decides the unlocked items,
 * and let driven time pass so that timed effects can end. Where one test needs several starts, it
 * calls TearDown and SetUp itself between them.
 */
#include "modes/modes_fixture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "services/record_player_actions.h"

namespace zs::test {
namespace {

class ClassicModeTest : public ModesTest {
protected:
    void startClassic(int lastLevel) {
        start(0, 0, {{"LastLevel", lastLevel}});
        untilPlaying();
    }
    // Shows a score as the score display does, which completes rounds.
    void showScore(int score) { EffectSpawner::effect->SetScore(score); }
    // Completes rounds until `round` is being played.
    void reachRound(int round) {
        // Each step shows exactly the target of the round being played, 550 for round 1 and 1100
        // for round 2, then waits out the round change. An open award panel is closed with the
        // plain choice, which adds to a stored item count.
        while (jd().WaveNum < round) {
            showScore(jd().WaveNum * JingdianMode::kRoundScore);
            d().seconds(0.3f);
            if (jd().onAwardUI) jd().ChooseOneAwardsOfNorMAl();
        }
    }
    int piecesOfType(int type) const {
        int n = 0;
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y)
                if (JewelObj* p = JewelSpawner::spawn->pieceAt(x, y);
                    p && p->jewel.JewelType == type)
                    ++n;
        return n;
    }
    float bannerX() {
        return jd().WaveText->gameObject()->getComponent<RectTransform>()->anchoredPosition.x;
    }
    // Gives an empty name when the image or its sprite is missing, so that a check fails instead
    // of reading through null.
    std::string iconName(const Ref<Image>& i) const {
        return i && i->sprite ? i->sprite->name : std::string();
    }
};

TEST_F(ClassicModeTest, RoundsRaiseTheTargetBy550AndTheSliderRunsFromTheScoreReached) {
    startClassic(0);
    EXPECT_EQ(jd().WaveText->text, "Round1");
    EXPECT_EQ(jd().TargetText->text, "550");
    EXPECT_FLOAT_EQ(jd().slider->maxValue, 550);
    EXPECT_GE(jd().RamdomAni, 0);
    EXPECT_LE(jd().RamdomAni, 6);

    showScore(540);
    EXPECT_EQ(jd().WaveNum, 1);
    showScore(560);
    EXPECT_EQ(jd().WaveNum, 2);
    EXPECT_EQ(jd().WaveText->text, "Round2");
    EXPECT_EQ(jd().Tips->text, "2");
    EXPECT_EQ(jd().TargetText->text, "1100");
    // The slider starts at the 560 reached, not at the old target of 550, while the next target
    // stays a multiple: 2 x 550.
    EXPECT_FLOAT_EQ(jd().slider->minValue, 560);
    EXPECT_FLOAT_EQ(jd().slider->maxValue, 1100);
    EXPECT_EQ(RecordPlayerActions::recordLevel, 2);
    EXPECT_EQ(PreferenceStore::current().getInt("BestScore"), 560);
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : Analytics::takeEvents()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"StartClassic", "NextRound"}));
}

TEST_F(ClassicModeTest, RoundThreeClearsItsAwardAnimalWithInputBlockedFor02Seconds) {
    startClassic(0);
    reachRound(3);
    d().seconds(0.5f);
    // Read before the round ends, and checked to be on the board: with none there, a count of 0
    // afterwards would prove nothing.
    int award = jd().RamdomAni1;
    ASSERT_GT(piecesOfType(award), 0);
    showScore(3 * JingdianMode::kRoundScore);
    EXPECT_EQ(piecesOfType(award), 0);
    EXPECT_TRUE(gc().NoSelect->activeSelf());
    EXPECT_TRUE(jd().isJudgeUp);
    EXPECT_FALSE(jd().onAwardUI);
    d().seconds(0.25f);
    EXPECT_FALSE(gc().NoSelect->activeSelf());
    EXPECT_FALSE(jd().isJudgeUp);
}

TEST_F(ClassicModeTest, EveryFifthRoundAwardsAnItemOnceALevelIsWon) {
    startClassic(3);
    reachRound(4);
    EXPECT_FALSE(jd().isAwardLevel);
    showScore(4 * JingdianMode::kRoundScore);
    ASSERT_EQ(jd().WaveNum, 5);
    // The flag belongs to the round now being played; the award itself is offered when round 5 is
    // completed.
    EXPECT_TRUE(jd().isAwardLevel);
    // With "LastLevel" 3 only the hammer is unlocked.
    EXPECT_EQ(jd().RandomItem, 0);
    EXPECT_EQ(iconName(jd().AwardItem), "chuiziS");
    d().seconds(2.2f);  // the round banner has gone by
    EXPECT_FALSE(jd().Fade->activeSelf());

    int onBoard = 0;
    for (int t = 0; t < 7; ++t) onBoard += piecesOfType(t);
    showScore(5 * JingdianMode::kRoundScore);
    EXPECT_TRUE(jd().onAwardUI);
    EXPECT_TRUE(nl().AwardUI->activeSelf());
    EXPECT_EQ(jd().AwardNum1->text, "1");
    EXPECT_EQ(jd().AwardNum2->text, "2");
    EXPECT_EQ(iconName(Ref<Image>(jd().AwardItemUI1->getComponent<Image>())), "chuiziS");
    int after = 0;
    for (int t = 0; t < 7; ++t) after += piecesOfType(t);
    EXPECT_EQ(after, onBoard);  // nothing cleared
    EXPECT_FALSE(gc().NoSelect->activeSelf());

    // The banner waits for the panel to close.
    float x0 = bannerX();
    EXPECT_LT(x0, 0);  // off screen on the left
    d().seconds(0.5f);
    EXPECT_FLOAT_EQ(bannerX(), x0);
    EXPECT_FALSE(jd().Fade->activeSelf());
    ASSERT_TRUE(d().click("AwardChoice1"));
    EXPECT_FALSE(nl().AwardUI->activeSelf());
    EXPECT_EQ(PreferenceStore::current().getString("chuizi"), "6");
    d().seconds(0.5f);
    EXPECT_TRUE(jd().Fade->activeSelf());
    EXPECT_GT(bannerX(), x0);
    d().seconds(2.0f);
    EXPECT_FLOAT_EQ(bannerX(), x0);
    EXPECT_FALSE(jd().Fade->activeSelf());
}

TEST_F(ClassicModeTest, RoundsCompletedQuicklyPutTheBannerBackHome) {
    startClassic(0);
    // Taken before the first change. The later rounds arrive after 0.5 and 0.7 seconds, while a
    // banner is still on its way, and a run that took a half-way place as its home would end
    // elsewhere.
    float x0 = bannerX();
    showScore(550);
    d().seconds(0.5f);
    showScore(1100);
    d().seconds(0.7f);
    showScore(1650);
    d().seconds(2.5f);
    EXPECT_EQ(jd().WaveNum, 4);
    EXPECT_FLOAT_EQ(bannerX(), x0);
    EXPECT_FALSE(jd().Fade->activeSelf());
}

TEST_F(ClassicModeTest, CollectedAwardAddsTheRoundsCountToTheItemKey) {
    struct Case {
        int wave;
        bool doubled;
        const char* stored;  // nullptr: missing
        const char* expected;
        bool panelOpenAfter;
    };
    // The gain is one item for every five rounds, twice that when doubled: round 10 turns 5 into 5
    // + 4 = 9 doubled and into 7 plain. A missing count and the unreadable "x" both stand for 5,
    // hence 5 + 1 = 6 and 5 + 6 = 11.
    for (const Case& c : {Case{10, true, "5", "9", true}, Case{10, false, "5", "7", false},
                          Case{5, false, nullptr, "6", false}, Case{15, true, "x", "11", true}}) {
        startClassic(25);
        PreferenceStore& prefs = PreferenceStore::current();
        if (c.stored)
            prefs.setString("chuizi", c.stored);
        else
            prefs.deleteKey("chuizi");
        jd().WaveNum = c.wave;
        jd().RandomItem = 0;
        jd().AwardUION();
        if (c.doubled)
            jd().ChooseOneAwardsOfAddition();
        else
            jd().ChooseOneAwardsOfNorMAl();
        EXPECT_EQ(prefs.getString("chuizi"), c.expected) << c.wave << c.doubled;
        // The doubled choice leaves the panel showing though onAwardUI is already false; the plain
        // one hides it.
        EXPECT_EQ(nl().AwardUI->activeSelf(), c.panelOpenAfter);
        EXPECT_FALSE(jd().onAwardUI);
        EXPECT_FALSE(jd().isAwardLevel);
        // The hammer button pops.
        Transform* icon = jd().Item1->transform().getChild(0);
        d().seconds(0.3f);
        EXPECT_NEAR(icon->localScale().x, 2.0f, 1e-3);
        d().seconds(0.6f);
        EXPECT_NEAR(icon->localScale().x, 1.0f, 1e-3);
        // gtest runs these once around the whole test, so each case has to end its world and start
        // the next; the last SetUp is matched by gtest's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(ClassicModeTest, AnUnknownAwardIconGivesNothingAndLogsNull) {
    startClassic(25);
    PreferenceStore::current().setString("chuizi", "3");
    // Item 0 loses its icon, so the award's picture matches no item: the count of 3 stays, yet the
    // award flag is still cleared.
    nl().iconSubSprite[0] = nullptr;
    jd().isAwardLevel = true;
    jd().RandomItem = 0;
    jd().GiveAwardItem(true);
    auto lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Null"), lines.end());
    EXPECT_FALSE(jd().isAwardLevel);
    EXPECT_EQ(PreferenceStore::current().getString("chuizi"), "3");
}

TEST_F(ClassicModeTest, ItemButtonsFollowTheHighestLevelWon) {
    struct Case {
        int lastLevel;
        int shown;
        bool barShown;
    };
    // The steps are not a plain rise: 0 shows all five buttons, 1 hides them and the bar, and from
    // 2 on they return in order, up to five at 40.
    for (const Case& c : {Case{0, 5, true}, Case{1, 0, false}, Case{2, 1, true}, Case{25, 3, true},
                          Case{39, 4, true}, Case{40, 5, true}}) {
        startClassic(c.lastLevel);
        const Ref<GameObject>* items[] = {&jd().Item1, &jd().Item2, &jd().Item3, &jd().Item4,
                                          &jd().Item5};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ((*items[i])->activeSelf(), i < c.shown) << c.lastLevel << " item " << i + 1;
        EXPECT_EQ(nl().itemxiaohao->activeSelf(), c.barShown) << c.lastLevel;
        TearDown();
        SetUp();
    }
}

TEST_F(ClassicModeTest, BestScoreKeepsTheHighestShownScore) {
    startClassic(0);
    PreferenceStore::current().setInt("BestScore", 1000);
    showScore(600);
    EXPECT_EQ(PreferenceStore::current().getInt("BestScore"), 1000);
    showScore(1200);
    EXPECT_EQ(PreferenceStore::current().getInt("BestScore"), 1200);
    // The label is changed without SetScore, so BestScoreCheck has to take its number from the
    // text.
    EffectSpawner::effect->Score->text = "1300";
    jd().BestScoreCheck();
    EXPECT_EQ(PreferenceStore::current().getInt("BestScore"), 1300);
}

}  // namespace
}  // namespace zs::test

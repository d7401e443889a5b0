/*
 * Feeds scores to the score keeper and follows what completing a round does to the target, slider,
 * banner, board, awards and stored counts. A test starts the mode with a chosen highest level,
 * plays up to a round or sets it, then reads the fields of ClassicRounds directly, letting driven
 * time pass where an effect is timed. Limits are tested as well: item counts are held from 0 to
 * 999, and rounds where the target still fits an int. Tests that need several starts rebuild the
 * world by hand between cases.
 */
#include "modes/modes_fixture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "session/action_log.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

class ClassicRoundsTest : public ModesTest {
protected:
    void startClassic(int lastLevel) {
        start(0, 0, {{kLastLevelKey, lastLevel}});
        untilPlaying();
    }
    // Shows a score as the score display does, which completes rounds.
    void showScore(int score) { ScoreKeeper::instance->showScore(score); }
    // Completes rounds until `round` is being played.
    void reachRound(int round) {
        // Round n ends at a score of n x 550, so showing that number moves on by one round. The
        // wait lets the change finish, and an award panel left open is closed with the single
        // award, which also raises a stored count.
        while (rounds().roundNumber < round) {
            showScore(rounds().roundNumber * ClassicRounds::kRoundScore);
            d().seconds(0.3f);
            if (rounds().awardPanelOpen) rounds().takeAward();
        }
    }
    int piecesOfType(int type) const {
        int n = 0;
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y)
                if (Piece* p = PieceSpawner::instance->pieceAt(x, y); p && p->data.type == type)
                    ++n;
        return n;
    }
    float bannerX() {
        return rounds().roundText->gameObject()->getComponent<RectTransform>()->anchoredPosition.x;
    }
    std::string iconName(const Ref<Image>& i) const {
        return i && i->sprite ? i->sprite->name : std::string();
    }
};

TEST_F(ClassicRoundsTest, RoundsRaiseTheTargetBy550AndTheSliderRunsFromTheScoreReached) {
    startClassic(0);
    EXPECT_EQ(rounds().roundText->text, "Round 1");
    EXPECT_EQ(rounds().targetText->text, "550");
    EXPECT_FLOAT_EQ(rounds().slider->maxValue, 550);
    EXPECT_GE(rounds().bonusAnimal, 0);
    EXPECT_LE(rounds().bonusAnimal, 6);

    // 540 is short of 550 and changes nothing; 560 ends round 1, and the slider then runs from 560
    // to 1100, so it spans 540 points and not a full 550.
    showScore(540);
    EXPECT_EQ(rounds().roundNumber, 1);
    showScore(560);
    EXPECT_EQ(rounds().roundNumber, 2);
    EXPECT_EQ(rounds().roundText->text, "Round 2");
    EXPECT_EQ(rounds().roundTip->text, "2");
    EXPECT_EQ(rounds().targetText->text, "1100");
    EXPECT_FLOAT_EQ(rounds().slider->minValue, 560);
    EXPECT_FLOAT_EQ(rounds().slider->maxValue, 1100);
    EXPECT_EQ(session().loggedLevel, 2);
    EXPECT_EQ(PreferenceStore::current().getInt(kBestScoreKey), 560);
    // The whole list is compared, so a second round event, or one sent at 540, would fail.
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : Analytics::takeEvents()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{kStartClassicEvent, kNextRoundEvent}));
}

TEST_F(ClassicRoundsTest, RoundThreeClearsItsAwardAnimalWithInputBlockedFor02Seconds) {
    startClassic(0);
    reachRound(3);
    d().seconds(0.5f);
    // Read before the score that ends the round, so that the check follows the kind this round
    // promised; at least one must be on the board for the clearing to show.
    int award = rounds().awardAnimal;
    ASSERT_GT(piecesOfType(award), 0);
    showScore(3 * ClassicRounds::kRoundScore);
    EXPECT_EQ(piecesOfType(award), 0);
    EXPECT_TRUE(gc().inputBlocker->activeSelf());
    EXPECT_TRUE(rounds().changingRound);
    EXPECT_FALSE(rounds().awardPanelOpen);
    d().seconds(0.25f);
    EXPECT_FALSE(gc().inputBlocker->activeSelf());
    EXPECT_FALSE(rounds().changingRound);
}

TEST_F(ClassicRoundsTest, EveryFifthRoundAwardsAnItemOnceALevelIsWon) {
    startClassic(3);
    reachRound(4);
    EXPECT_FALSE(rounds().awardsItem);
    showScore(4 * ClassicRounds::kRoundScore);
    ASSERT_EQ(rounds().roundNumber, 5);
    EXPECT_TRUE(rounds().awardsItem);
    // With "recordHighestLevel" 3 only the hammer is unlocked.
    EXPECT_EQ(rounds().awardItemIndex, 0);
    EXPECT_EQ(iconName(rounds().awardImage), kHammerIcon);
    d().seconds(2.2f);  // the round banner has gone by
    EXPECT_FALSE(rounds().bannerFade->activeSelf());

    int onBoard = 0;
    for (int t = 0; t < 7; ++t) onBoard += piecesOfType(t);
    showScore(5 * ClassicRounds::kRoundScore);
    EXPECT_TRUE(rounds().awardPanelOpen);
    EXPECT_TRUE(levelSetup().awardPanel->activeSelf());
    EXPECT_EQ(rounds().awardCount1->text, "1");
    EXPECT_EQ(rounds().awardCount2->text, "2");
    EXPECT_EQ(iconName(Ref<Image>(rounds().awardChoiceIcon1->getComponent<Image>())), kHammerIcon);
    int after = 0;
    for (int t = 0; t < 7; ++t) after += piecesOfType(t);
    EXPECT_EQ(after, onBoard);  // nothing cleared
    EXPECT_FALSE(gc().inputBlocker->activeSelf());

    // The banner waits for the panel to close.
    float x0 = bannerX();
    EXPECT_LT(x0, 0);  // off screen on the left
    d().seconds(0.5f);
    EXPECT_FLOAT_EQ(bannerX(), x0);
    EXPECT_FALSE(rounds().bannerFade->activeSelf());
    ASSERT_TRUE(d().click("AwardChoice1"));
    EXPECT_FALSE(levelSetup().awardPanel->activeSelf());
    EXPECT_EQ(PreferenceStore::current().getString(kHammerCountKey), "6");
    d().seconds(0.5f);
    EXPECT_TRUE(rounds().bannerFade->activeSelf());
    EXPECT_GT(bannerX(), x0);
    d().seconds(2.0f);
    EXPECT_FLOAT_EQ(bannerX(), x0);
    EXPECT_FALSE(rounds().bannerFade->activeSelf());
}

TEST_F(ClassicRoundsTest, RoundsCompletedQuicklyPutTheBannerBackHome) {
    startClassic(0);
    // Rest position before any change. The next rounds come 0.5 and 0.7 seconds later, inside a
    // banner run, so a home position taken from a moving banner would show up as a different x at
    // the end.
    float x0 = bannerX();
    showScore(550);
    d().seconds(0.5f);
    showScore(1100);
    d().seconds(0.7f);
    showScore(1650);
    d().seconds(2.5f);
    EXPECT_EQ(rounds().roundNumber, 4);
    EXPECT_FLOAT_EQ(bannerX(), x0);
    EXPECT_FALSE(rounds().bannerFade->activeSelf());
}

TEST_F(ClassicRoundsTest, CollectedAwardAddsTheRoundsCountToTheItemKey) {
    struct Case {
        int wave;
        bool doubled;
        const char* stored;  // nullptr: missing
        const char* expected;
        bool panelOpenAfter;
    };
    // Round / 5 items are added, twice that when doubled: round 10 doubled takes 5 to 9, and round
    // 15 doubled takes the unreadable "x", counted as 5, to 11. For the limits, 997 + 4 is cut to
    // 999, and the lowest int plus 4 is still negative and becomes 0; raising the count to 0
    // before adding would give 4.
    for (const Case& c :
         {Case{10, true, "5", "9", true}, Case{10, false, "5", "7", false},
          Case{5, false, nullptr, "6", false}, Case{15, true, "x", "11", true},
          // Counts stop at 999, even from a count an int barely holds.
          Case{10, true, "997", "999", true}, Case{10, false, "2147483647", "999", false},
          Case{10, true, "-2147483648", "0", true}}) {
        startClassic(25);
        PreferenceStore& prefs = PreferenceStore::current();
        if (c.stored)
            prefs.setString(kHammerCountKey, c.stored);
        else
            prefs.deleteKey(kHammerCountKey);
        rounds().roundNumber = c.wave;
        rounds().awardItemIndex = 0;
        rounds().openAwardPanel();
        if (c.doubled)
            rounds().takeDoubleAward();
        else
            rounds().takeAward();
        EXPECT_EQ(prefs.getString(kHammerCountKey), c.expected) << c.wave << c.doubled;
        // After the double award the panel object stays active while awardPanelOpen is already
        // false, so the two can differ.
        EXPECT_EQ(levelSetup().awardPanel->activeSelf(), c.panelOpenAfter);
        EXPECT_FALSE(rounds().awardPanelOpen);
        EXPECT_FALSE(rounds().awardsItem);
        // The hammer button pops.
        Transform* icon = rounds().hammerButton->transform().getChild(0);
        d().seconds(0.3f);
        EXPECT_NEAR(icon->localScale().x, 2.0f, 1e-3);
        d().seconds(0.6f);
        EXPECT_NEAR(icon->localScale().x, 1.0f, 1e-3);
        // Another start needs a new world, and gtest calls these two just once per test; its own
        // TearDown closes the last SetUp.
        TearDown();
        SetUp();
    }
}

// A round set from outside (a script's classic_level) is held where its
// target fits an int, and the last round stays the last.
TEST_F(ClassicRoundsTest, TheRoundIsHeldWhereItsTargetFitsAnInt) {
    startClassic(0);
    // 3904515 x 550 = 2147483250, which is 397 below the largest int; one more round would need
    // 2147483800.
    const int last = 3904515;  // the largest round whose round x 550 an int holds
    for (int round : {3904515, 3904516, 3904819, 2147483647, 0, -5}) {
        rounds().roundNumber = round;
        // roundNumber is a plain field, so a value set from outside is brought into range when
        // updateTarget() runs: 0 and -5 become 1, and 3904516 becomes 3904515.
        rounds().updateTarget();
        int expected = round < 1 ? 1 : round > last ? last : round;
        EXPECT_EQ(rounds().roundNumber, expected) << round;
        EXPECT_EQ(rounds().targetText->text, std::to_string(expected * 550)) << round;
    }
    rounds().roundNumber = last;
    rounds().updateTarget();
    // The largest int is above the last target and would complete the round, yet the round must
    // not move on.
    showScore(2147483647);
    EXPECT_EQ(rounds().roundNumber, last);
    EXPECT_EQ(rounds().targetText->text, "2147483250");
    // Compared as floats, which are 128 apart at this size: 2147483250 is held as 2147483264 on
    // both sides.
    EXPECT_FLOAT_EQ(rounds().slider->maxValue, 2147483250.0f);
}

TEST_F(ClassicRoundsTest, AnUnknownAwardIconGivesNothingAndLogsNull) {
    startClassic(25);
    PreferenceStore::current().setString(kHammerCountKey, "3");
    // Without an icon for item 0 the award picture finds no match: the stored 3 stays, a line is
    // logged, and awardsItem is cleared all the same.
    levelSetup().itemIcons[0] = nullptr;
    rounds().awardsItem = true;
    rounds().awardItemIndex = 0;
    rounds().giveAwardItem(true);
    auto lines = logLines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "classic award: no item matches the award picture"),
        lines.end());
    EXPECT_FALSE(rounds().awardsItem);
    EXPECT_EQ(PreferenceStore::current().getString(kHammerCountKey), "3");
}

TEST_F(ClassicRoundsTest, ItemButtonsFollowTheHighestLevelWon) {
    struct Case {
        int lastLevel;
        int shown;
        bool barShown;
    };
    // Level 0 shows all five items, level 1 none and no bar; after that the buttons appear in bar
    // order, one at 2, three at 25, four at 39 and all at 40.
    for (const Case& c : {Case{0, 5, true}, Case{1, 0, false}, Case{2, 1, true}, Case{25, 3, true},
                          Case{39, 4, true}, Case{40, 5, true}}) {
        startClassic(c.lastLevel);
        const Ref<GameObject>* items[] = {&rounds().hammerButton, &rounds().columnBombButton,
                                          &rounds().rowLightningButton, &rounds().rocketButton,
                                          &rounds().hourglassButton};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ((*items[i])->activeSelf(), i < c.shown) << c.lastLevel << " item " << i + 1;
        EXPECT_EQ(levelSetup().itemBar->activeSelf(), c.barShown) << c.lastLevel;
        TearDown();
        SetUp();
    }
}

TEST_F(ClassicRoundsTest, BestScoreKeepsTheHighestShownScore) {
    startClassic(0);
    PreferenceStore::current().setInt(kBestScoreKey, 1000);
    showScore(600);
    EXPECT_EQ(PreferenceStore::current().getInt(kBestScoreKey), 1000);
    showScore(1200);
    EXPECT_EQ(PreferenceStore::current().getInt(kBestScoreKey), 1200);
    // Sets the label alone, without showScore, so keepBestScore() has to read the score from the
    // text.
    ScoreKeeper::instance->scoreText->text = "1300";
    rounds().keepBestScore();
    EXPECT_EQ(PreferenceStore::current().getInt(kBestScoreKey), 1300);
}

}  // namespace
}  // namespace zs::test

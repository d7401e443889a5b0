#include <string>
#include <vector>

#include "modes/loss_panel.h"
#include "modes/modes_fixture.h"
#include "modes/win_panel.h"
#include "platform/ui/widgets.h"
#include "session/game_session.h"
#include "session/progress_list.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

class ResultPanelsTest : public ModesTest {
protected:
    void SetUp() override {
        ModesTest::SetUp();
        session().records.clear();
    }
    void TearDown() override {
        session().records.clear();
        ModesTest::TearDown();
    }

    // level `level` started from the map: the played record is the one of
    // the progress list, after `saved` progress was stored.
    void startLevel(int level, const std::string& saved = "",
                    const std::vector<std::pair<std::string, int>>& intPrefs = {}) {
        startFresh(1, level, intPrefs);
        PreferenceStore& prefs = PreferenceStore::current();
        if (!saved.empty()) {
            prefs.setString(kProgressKey, saved);
            prefs.setInt(kFirstRunKey, 1);
        }
        session().chosenLevel = ProgressList::recordOf(level);
        ASSERT_NE(session().chosenLevel, nullptr);
    }
    // A new game with its own store and an empty progress list; the
    // driver before it goes first, as it takes the store down with it.
    void startFresh(int mode, int level,
                    const std::vector<std::pair<std::string, int>>& intPrefs = {}) {
        driver_.reset();
        Engine::get().reset();
        session().records.clear();
        start(mode, level, intPrefs);
    }
    // Opens the win panel with this clock, play score and time-bar value.
    void win(float timeLeft, int score, float fraction) {
        GameClock::instance->timeLeft = timeLeft;
        CurrentGame::instance->score = score;
        winPanel().timeSlider->value = fraction;
        GameClock::instance->winPanel->setActive(true);
    }
    WinPanel& winPanel() { return *GameClock::instance->winPanel->getComponent<WinPanel>(); }
    LossPanel& lossPanel() { return *GameClock::instance->lossPanel->getComponent<LossPanel>(); }
    std::vector<bool> goldShown() {
        std::vector<bool> shown;
        for (const Ref<GameObject>& s : winPanel().goldStars) shown.push_back(s->activeSelf());
        return shown;
    }
    static std::vector<std::string> savedFields() {
        std::string t = PreferenceStore::current().getString(kProgressKey);
        std::vector<std::string> out;
        size_t from = 0;
        for (size_t c; (c = t.find(',', from)) != std::string::npos; from = c + 1)
            out.push_back(t.substr(from, c - from));
        out.push_back(t.substr(from));
        return out;
    }
    // The stored record of `level` as its four fields joined by commas.
    static std::string saved(int level) {
        std::vector<std::string> f = savedFields();
        size_t at = 4 * size_t(level - 1);
        return f[at] + "," + f[at + 1] + "," + f[at + 2] + "," + f[at + 3];
    }
};

TEST_F(ResultPanelsTest, WinScoresTheSecondsLeftAndRatesByTheTimeBar) {
    struct Case {
        float timeLeft;
        int score;
        float fraction;
        const char* bonusShown;
        int finalScore, stars;
    };
    // 0.66f and 0.33f are a little above 0.66 and 0.33 in double precision.
    const Case cases[] = {
        {12.7f, 3000, 0.7f, "12", 9000, 3},
        {59.99f, 0, 0.66f, "59", 29500, 3},
        {40.0f, 150, 0.5f, "40", 20150, 2},
        {30.0f, 10, 0.33f, "30", 15010, 2},
        {18.5f, 10, 0.33f - 0.01f, "18", 9010, 1},
        {0.4f, 2500, 0.2f, "0", 2500, 1},
        // More time than the full clock, after time pieces.
        {130.0f, 0, 1.2f, "130", 65000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        startLevel(5);
        win(c.timeLeft, c.score, c.fraction);
        // The rows add up: play score + time bonus (its seconds × 500) = total.
        EXPECT_EQ(winPanel().playScoreText->text, std::to_string(c.score));
        EXPECT_EQ(winPanel().timeBonusCaption->text,
                  std::string("Time bonus ") + c.bonusShown + " s \u00d7 500");
        EXPECT_EQ(winPanel().timeBonusText->text, "+" + std::to_string(c.finalScore - c.score));
        EXPECT_EQ(winPanel().scoreText->text, std::to_string(c.finalScore));
        EXPECT_EQ(winPanel().bestText->text, std::to_string(c.finalScore));
        EXPECT_EQ(session().chosenLevel->stars, c.stars);
        EXPECT_EQ(saved(5),
                  "False," + std::to_string(c.stars) + "," + std::to_string(c.finalScore) + ",0");
    }
}

TEST_F(ResultPanelsTest, WinSavesEveryLevelAndOpensTheNext) {
    struct Case {
        int level;
        int lastLevelBefore, lastLevelAfter;
    };
    for (Case c : {Case{5, 3, 5}, Case{5, 8, 8}, Case{1, 0, 1}, Case{100, 99, 100}}) {
        SCOPED_TRACE(c.level);
        startLevel(c.level, "", {{kLastLevelKey, c.lastLevelBefore}});
        std::shared_ptr<LevelRecord> played = session().chosenLevel;
        win(10, 1000, 0.5f);
        EXPECT_EQ(PreferenceStore::current().getInt(kLastLevelKey), c.lastLevelAfter);
        // The first save replaces the 297 default records by the 101 of the list.
        EXPECT_EQ(savedFields().size(), 4u * 101 + 1);
        EXPECT_EQ(savedFields().back(), "");
        EXPECT_EQ(saved(c.level), "False,2,6000," + std::to_string(played->background));
        EXPECT_EQ(saved(c.level + 1).substr(0, 6), "False,");
        if (c.level + 2 <= 101) {
            EXPECT_EQ(saved(c.level + 2).substr(0, 5), "True,");
        }
        // The played record is the one the list holds, changed in place.
        EXPECT_EQ(session().records[size_t(c.level - 1)], played);
        EXPECT_FALSE(session().records[size_t(c.level)]->locked);
    }
    EXPECT_EQ(Analytics::takeEvents().back().name, kWonGameEvent);
}

TEST_F(ResultPanelsTest, ReplayWithFewerStarsKeepsTheBestStarsAndScore) {
    std::string saved3;
    for (int n = 1; n <= 101; ++n)
        saved3 += n <= 7 ? "False,3,50000,0," : n == 8 ? "False,0,0,0," : "True,0,0,0,";
    startLevel(7, saved3, {{kLastLevelKey, 7}});
    win(2, 1000, 0.1f);
    EXPECT_EQ(winPanel().scoreText->text, "2000");
    EXPECT_EQ(winPanel().bestText->text, "50000");
    // The panel rates this game; the record keeps the best.
    EXPECT_EQ(winPanel().earnedStars(), 1);
    EXPECT_EQ(goldShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(session().chosenLevel->stars, 3);
    EXPECT_EQ(saved(7), "False,3,50000,0");
    EXPECT_EQ(saved(6), "False,3,50000,0");

    // A record handed in from outside the list (no map) keeps the saved best
    // as well.
    for (float fraction : {0.9f, 0.1f}) {
        SCOPED_TRACE(fraction);
        startLevel(7, saved3);
        session().chosenLevel = std::make_shared<LevelRecord>(LevelRecord{7, "7", false, 0, 0, 0});
        win(2, 1000, fraction);
        EXPECT_EQ(winPanel().bestText->text, "50000");
        EXPECT_EQ(saved(7), "False,3,50000,0");
    }

    // A better game still raises both.
    std::string saved1;
    for (int n = 1; n <= 101; ++n)
        saved1 += n <= 7 ? "False,1,100,0," : n == 8 ? "False,0,0,0," : "True,0,0,0,";
    startLevel(7, saved1, {{kLastLevelKey, 7}});
    win(50, 0, 0.5f);
    EXPECT_EQ(saved(7), "False,2,25000,0");
}

TEST_F(ResultPanelsTest, GoldStarsAppearOneByOneAndTheSaveIsDoneAtOnce) {
    startLevel(2);
    win(10, 0, 0.9f);
    EXPECT_EQ(goldShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(saved(2), "False,3,5000,0");
    d().seconds(0.68f);
    EXPECT_EQ(goldShown(), (std::vector<bool>{true, false, false}));
    d().seconds(0.04f);
    EXPECT_EQ(goldShown(), (std::vector<bool>{true, true, false}));
    d().seconds(0.7f);
    EXPECT_EQ(goldShown(), (std::vector<bool>{true, true, true}));
}

TEST_F(ResultPanelsTest, WonGameOpensThePanelRatedByTheClock) {
    goalTable("1,,,,,,90\n2,,,,,,90\n3,,,,,,90\n");
    startLevel(2);
    untilPlaying();
    GameClock::instance->timeLeft = 0.7f * GameClock::instance->fullTime();
    CurrentGame::instance->score = 400;
    d().frames(2);
    GameClock::instance->win();
    d().seconds(1.45f);
    ASSERT_TRUE(GameClock::instance->winPanel->activeSelf());
    int seconds = WinPanel::secondsLeft(GameClock::instance->timeLeft);
    EXPECT_EQ(winPanel().earnedStars(), 3);
    EXPECT_EQ(winPanel().scoreText->text, std::to_string(400 + seconds * 500));
    EXPECT_EQ(saved(2), "False,3," + std::to_string(400 + seconds * 500) + ",0");
    EXPECT_EQ(saved(3).substr(0, 6), "False,");
}

TEST_F(ResultPanelsTest, LossShowsTheScoreAndKeepsOnlyTheClassicHighScore) {
    struct Case {
        int mode, level, score, storedHigh, recordBest;
        int shown, best, storedAfter;
    };
    const Case cases[] = {
        {0, 1, 4200, 0, 0, 4200, 4200, 4200},
        {0, 3, 4200, 0, 0, 14200, 14200, 14200},
        {0, 1, 4200, 9000, 9000, 4200, 9000, 9000},
        // A record made without the stored high score does not lower it.
        {0, 2, 100, 30000, 0, 5100, 30000, 30000},
        // A lost level shows the level's saved best and stores nothing.
        {1, 4, 99999, 500, 800, 99999, 800, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.level));
        startFresh(c.mode, c.level, {{kClassicHighScoreKey, c.storedHigh}});
        session().chosenLevel->bestScore = c.recordBest;
        CurrentGame::instance->score = c.score;
        GameClock::instance->lossPanel->setActive(true);
        d().frames(1);
        EXPECT_EQ(lossPanel().scoreText->text, std::to_string(c.shown));
        EXPECT_EQ(lossPanel().bestText->text, std::to_string(c.best));
        EXPECT_EQ(PreferenceStore::current().getInt(kClassicHighScoreKey), c.storedAfter);
        EXPECT_FALSE(PreferenceStore::current().hasKey(kProgressKey));
    }
}

}  // namespace
}  // namespace zs::test

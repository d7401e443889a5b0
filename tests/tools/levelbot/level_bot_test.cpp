#include "tools/levelbot/level_bot.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"

namespace zs::test {
namespace {

class LevelBotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setCapture(true);
        Log::setEcho(false);
    }
    void TearDown() override {
        Log::takeCaptured();
        Log::setCapture(false);
        Log::setEcho(true);
    }
};

// The shipped levels are meant to be won by a steady player: the bot, which
// looks at each board at rest for 1.5 s of game time and then plays the move
// serving most open goals, must win each level at least half of the time.
// Here that is two wins out of seeds 1 to 3 (the third game is played only
// when the first two split); `levelbot --docs docs/levels.md` plays 20.
class LevelBotWinRate : public LevelBotTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelBotWinRate, ASteadyBotWinsTheLevelAtLeastHalfOfTheTime) {
    const int level = GetParam();
    int wins = 0, losses = 0;
    std::string games;
    for (uint64_t seed = 1; seed <= 3 && wins < 2 && losses < 2; ++seed) {
        levelbot::GameResult g =
            levelbot::playLevel(level, seed, {.think = levelbot::kSteadyThink});
        (g.won ? wins : losses) += 1;
        games += " seed " + std::to_string(seed) +
                 (g.won ? " won, " + std::to_string(int(g.timeLeft)) + " s left;" : " lost;");
        if (seed == 1) games = "clock " + std::to_string(int(g.clock)) + " s:" + games;
    }
    EXPECT_GE(wins, 2) << "level " << level << ", " << games;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelBotWinRate, ::testing::Range(1, 101));

// The thinking delay runs on the game's clock: the same seed played fast and
// at a steady pace makes the same moves, and each look at the board costs the
// delay (less the few quiet frames the fast bot waits too) off the clock.
TEST_F(LevelBotTest, ThinkingCostsClockTimeAndChangesNoMove) {
    levelbot::GameResult fast = levelbot::playLevel(2, 1, {.think = 0});
    levelbot::GameResult steady = levelbot::playLevel(2, 1, {.think = 1.5f});
    ASSERT_TRUE(fast.won);
    ASSERT_TRUE(steady.won);
    EXPECT_EQ(steady.moves, fast.moves);
    EXPECT_GT(fast.moves, 1);
    const float perMove = 1.5f - 3.0f / 60;
    EXPECT_NEAR(steady.timeUsed - fast.timeUsed, perMove * float(steady.moves), 2.0f / 60);
    EXPECT_NEAR(steady.timeLeft, steady.clock - steady.timeUsed, 1e-3f);
}

// An open clock never runs out: it measures a level in full at a pace the
// level's own clock does not allow, and it measures the same game as the
// level's clock does when that clock is long enough.
TEST_F(LevelBotTest, AnOpenClockMeasuresTheTimeTheLevelNeeds) {
    levelbot::GameResult slow = levelbot::playLevel(1, 1, {.think = 40, .openClock = true});
    ASSERT_TRUE(slow.won);
    EXPECT_GT(slow.timeUsed, slow.clock);
    levelbot::GameResult closed = levelbot::playLevel(1, 1, {.think = 1.5f});
    levelbot::GameResult open = levelbot::playLevel(1, 1, {.think = 1.5f, .openClock = true});
    ASSERT_TRUE(closed.won);
    ASSERT_TRUE(open.won);
    EXPECT_NEAR(open.timeUsed, closed.timeUsed, 1.0f / 60);  // summed frame steps
}

TEST(LevelBotStarsTest, StarsByTheFractionOfTheClockLeft) {
    EXPECT_EQ(levelbot::starsFor(70, 100), 3);
    EXPECT_EQ(levelbot::starsFor(65.9f, 100), 2);
    EXPECT_EQ(levelbot::starsFor(66, 100), 3);  // 0.66 in single precision is above 0.66
    EXPECT_EQ(levelbot::starsFor(50, 100), 2);
    EXPECT_EQ(levelbot::starsFor(33, 100), 2);  // the same at 0.33
    EXPECT_EQ(levelbot::starsFor(32.9f, 100), 1);
    EXPECT_EQ(levelbot::starsFor(5, 100), 1);
    EXPECT_EQ(levelbot::starsFor(120, 100), 3);  // time added above the full clock
}

TEST(LevelBotMedianTest, MedianOfOddEvenAndEmptyLists) {
    EXPECT_EQ(levelbot::median({}), std::nullopt);
    EXPECT_EQ(levelbot::median({30, 10, 20}), 20.0f);
    EXPECT_EQ(levelbot::median({40, 10, 20, 30}), 25.0f);
}

}  // namespace
}  // namespace zs::test

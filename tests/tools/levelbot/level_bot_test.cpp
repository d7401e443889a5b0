#include "tools/levelbot/level_bot.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace zs::test {
namespace {

// The shipped levels are meant to be won by a plain player: the bot, which
// only looks for moves that serve an open goal, must win each of them at
// least half of the time. Here each level is played with one seed (so a lost
// game is a win rate under 50 %); `levelbot --docs docs/levels.md` plays 20.
class LevelBotWinRate : public ::testing::TestWithParam<int> {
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

TEST_P(LevelBotWinRate, TheBotWinsTheLevel) {
    levelbot::LevelReport r = levelbot::playLevelSeeds(GetParam(), 1);
    EXPECT_GE(r.winRate(), 0.5f) << "level " << GetParam() << ": " << r.wins << " of " << r.games;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelBotWinRate, ::testing::Range(1, 101));

TEST(LevelBotMedianTest, MedianOfOddEvenAndEmptyLists) {
    EXPECT_EQ(levelbot::median({}), std::nullopt);
    EXPECT_EQ(levelbot::median({30, 10, 20}), 20.0f);
    EXPECT_EQ(levelbot::median({40, 10, 20, 30}), 25.0f);
}

}  // namespace
}  // namespace zs::test

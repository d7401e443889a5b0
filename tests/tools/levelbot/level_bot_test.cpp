#include "tools/levelbot/level_bot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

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

// The curve keeps each band within the ranges docs/levels.md gives it, in
// both directions: a band whose clocks leave too little time fails, and so
// does one that rules of play made too easy (time pieces that more than pay
// for the clock). `levelbot --check` plays 20 seeds of every level; here
// each level plays a few of those seeds, rotated from level to level so that
// the band's games spread over all 20 of them (the luck of a seed runs
// through every level it plays), and the last band, with only 11 levels,
// plays more of them. The games run in child processes side by side.
struct BandSample {
    int band;
    int seedsPerLevel;
    friend void PrintTo(const BandSample& s, std::ostream* os) {
        *os << "band " << s.band << ", " << s.seedsPerLevel << " seeds a level";
    }
};

class LevelBotBandCurve : public LevelBotTest, public ::testing::WithParamInterface<BandSample> {
protected:
    // The seeds level `level` plays: `count` in a row from a start that moves
    // on with the level, within seeds 1 to 20.
    static std::vector<uint64_t> seedsOf(int level, int count) {
        std::vector<uint64_t> out;
        for (int k = 0; k < count; ++k) out.push_back(uint64_t((7 + count * level + k) % 20 + 1));
        return out;
    }

    // Plays each game of the band's levels in a child process of its own,
    // as many at a time as there are cores, and gathers the reports: the
    // clock, and per game whether it was won and the time it used.
    static std::vector<levelbot::LevelReport> playBand(const levelbot::BandRange& range,
                                                       int seedsPerLevel) {
        struct Game {
            int won;
            float timeUsed, timeLeft, clock;
        };
        struct Child {
            int level;
            pid_t pid;
            int fd;
        };
        const size_t parallel = std::max(1u, std::thread::hardware_concurrency());
        std::vector<levelbot::LevelReport> reports;
        for (int level = range.firstLevel; level <= range.lastLevel; ++level) {
            reports.emplace_back();
            reports.back().level = level;
        }
        std::vector<std::vector<float>> left(reports.size());
        std::vector<Child> running;
        auto collect = [&](const Child& c) {
            Game g{};
            const bool read = ::read(c.fd, &g, sizeof g) == ssize_t(sizeof g);
            close(c.fd);
            int status = 0;
            waitpid(c.pid, &status, 0);
            if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ADD_FAILURE() << "level " << c.level << ": the game process failed";
                return;
            }
            const size_t i = size_t(c.level - range.firstLevel);
            levelbot::LevelReport& r = reports[i];
            ++r.games;
            r.clock = g.clock;
            ++r.stars[size_t(g.won ? levelbot::starsFor(g.timeLeft, g.clock) : 0)];
            if (g.won) {
                ++r.wins;
                r.timesUsed.push_back(g.timeUsed);
                left[i].push_back(g.timeLeft);
            }
        };
        for (int level = range.firstLevel; level <= range.lastLevel; ++level)
            for (uint64_t seed : seedsOf(level, seedsPerLevel)) {
                if (running.size() >= parallel) {
                    collect(running.front());
                    running.erase(running.begin());
                }
                int fds[2];
                if (pipe(fds) != 0) {
                    ADD_FAILURE() << "no pipe: " << std::strerror(errno);
                    break;
                }
                pid_t pid = fork();
                if (pid == 0) {
                    close(fds[0]);
                    levelbot::GameResult r =
                        levelbot::playLevel(level, seed, {.think = levelbot::kSteadyThink});
                    Game g{r.won ? 1 : 0, r.timeUsed, r.timeLeft, r.clock};
                    _exit(write(fds[1], &g, sizeof g) == ssize_t(sizeof g) ? 0 : 1);
                }
                close(fds[1]);
                if (pid < 0) {
                    close(fds[0]);
                    ADD_FAILURE() << "no process: " << std::strerror(errno);
                    break;
                }
                running.push_back({level, pid, fds[0]});
            }
        for (const auto& c : running) collect(c);
        for (size_t i = 0; i < reports.size(); ++i)
            reports[i].medianTimeLeft = levelbot::median(left[i]);
        return reports;
    }
};

TEST_P(LevelBotBandCurve, TheBandKeepsItsWinRateAndTimeLeftInRange) {
    const BandSample sample = GetParam();
    const levelbot::BandRange& range = levelbot::kBandRanges[size_t(sample.band - 1)];
    std::vector<levelbot::LevelReport> reports = playBand(range, sample.seedsPerLevel);
    levelbot::BandFigures f = levelbot::bandFigures(range, reports);
    EXPECT_EQ(f.levels, range.lastLevel - range.firstLevel + 1);
    EXPECT_EQ(f.games, f.levels * sample.seedsPerLevel);
    std::string levels;
    for (const auto& r : reports)
        levels += " " + std::to_string(r.level) + ": " + std::to_string(r.wins) + "/" +
                  std::to_string(r.games) + " won, " +
                  (r.medianTimeLeft ? std::to_string(int(*r.medianTimeLeft)) : "-") + " of " +
                  std::to_string(int(r.clock)) + " s left;";
    for (const auto& fault : levelbot::outOfRange(range, f)) ADD_FAILURE() << fault << levels;
}

INSTANTIATE_TEST_SUITE_P(EveryBand, LevelBotBandCurve,
                         ::testing::Values(BandSample{1, 2}, BandSample{2, 2}, BandSample{3, 2},
                                           BandSample{4, 6}),
                         [](const auto& info) { return "Band" + std::to_string(info.param.band); });

// The band figures pool the games of the band's levels, and a band fails
// its range on either side.
TEST(LevelBotBandRangeTest, FiguresPoolTheBandsGamesAndFailOnEitherSide) {
    const levelbot::BandRange range{9, 10, 11, 0.8f, 0.95f, 0.3f, 0.5f};
    auto level = [](int n, int games, std::vector<float> used) {
        levelbot::LevelReport r;
        r.level = n;
        r.games = games;
        r.wins = int(used.size());
        r.clock = 100;
        r.timesUsed = std::move(used);
        return r;
    };
    // Level 12 lies outside the band and is left out.
    std::vector<levelbot::LevelReport> reports{
        level(10, 5, {50, 60, 70, 150}), level(11, 5, {40, 55, -20, 65, 60}), level(12, 5, {})};
    levelbot::BandFigures f = levelbot::bandFigures(range, reports);
    EXPECT_EQ(f.levels, 2);
    EXPECT_EQ(f.games, 10);
    EXPECT_EQ(f.wins, 9);
    // Left: 50 40 30 -50 60 45 120 35 40 of 100, the median 40 %; a time
    // piece's bonus above the full clock counts above 100 %.
    ASSERT_TRUE(f.medianTimeLeft);
    EXPECT_NEAR(*f.medianTimeLeft, 0.40f, 1e-5f);
    EXPECT_TRUE(levelbot::outOfRange(range, f).empty());

    struct Case {
        const char* what;
        levelbot::BandRange range;
        const char* fault;
    };
    const Case cases[] = {
        {"win rate under the range", {9, 10, 11, 0.95f, 1.0f, 0.3f, 0.5f}, "too hard, won 90 %"},
        {"win rate over the range", {9, 10, 11, 0.5f, 0.85f, 0.3f, 0.5f}, "too easy, won 90 %"},
        {"time left under the range",
         {9, 10, 11, 0.8f, 0.95f, 0.45f, 0.6f},
         "too hard, the median win keeps 40 %"},
        {"time left over the range",
         {9, 10, 11, 0.8f, 0.95f, 0.2f, 0.35f},
         "too easy, the median win keeps 40 %"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults = levelbot::outOfRange(c.range, f);
        ASSERT_EQ(faults.size(), 1u) << c.what;
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << ": " << faults[0];
    }
    EXPECT_FALSE(levelbot::outOfRange(range, levelbot::bandFigures(range, {})).empty());
}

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
    // The least clock that wins is the most ever spent: never under what the
    // game used in the end, and under the clock of a game that was won.
    EXPECT_NEAR(open.timeNeeded, closed.timeNeeded, 1.0f / 60);
    EXPECT_GE(closed.timeNeeded, closed.timeUsed);
    EXPECT_LT(closed.timeNeeded, closed.clock);
    EXPECT_GE(slow.timeNeeded, slow.timeUsed);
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

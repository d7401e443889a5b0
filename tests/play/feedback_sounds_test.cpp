// The turn's sounds: a refused swap bounces back with a soft sound, and each
// further cascade step of one turn plays a chime a step higher.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/scenario_runner.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

// The sounds each dump of the script reports, in dump order.
std::vector<std::vector<std::string>> soundsByDump(const std::string& steps) {
    std::ostringstream out, err;
    int code = runScenario(R"({"mode": "classic", "seed": 5, "steps": [)" + steps + "]}", out, err);
    EXPECT_EQ(code, kScenarioOk) << err.str();
    std::vector<std::vector<std::string>> dumps;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        dumps.push_back(nlohmann::json::parse(line).at("sounds").get<std::vector<std::string>>());
    return dumps;
}

std::vector<std::string> chimesOf(const std::vector<std::string>& sounds) {
    std::vector<std::string> chimes;
    for (const auto& s : sounds)
        if (s.rfind("Chime", 0) == 0) chimes.push_back(s);
    return chimes;
}

const char* const kStart =
    R"({"until": "playing"}, {"seconds": 1}, {"dump": {"label": "start", "only": ["sounds"]}},)";

TEST(FeedbackSounds, ARefusedSwapBouncesBackWithTheSoftSoundAndAnAcceptedOneDoesNot) {
    // (4, 4) and (5, 4) swapped make no line; (2, 0) and (2, 1) make 5 5 5.
    const char* board = R"({"set_board": ["3 4 5 6 0 1 2", "0 1 2 3 4 5 6", "4 5 6 0 1 2 3",
        "1 2 3 4 5 6 0", "5 6 0 1 2 3 4", "2 3 4 5 6 0 1", "6 0 1 2 3 4 5", "3 4 5 6 0 1 2",
        "5 5 2 3 4 5 6"]},)";
    auto dumps = soundsByDump(std::string(kStart) + board +
                              R"({"swap": [[4, 4], [5, 4]]}, {"seconds": 0.5},
        {"dump": {"label": "refused", "only": ["sounds"]}},
        {"swap": [[2, 0], [2, 1]]}, {"seconds": 0.5},
        {"dump": {"label": "accepted", "only": ["sounds"]}})");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[1], std::vector<std::string>{kSwapBackSound});
    EXPECT_EQ(std::count(dumps[2].begin(), dumps[2].end(), kSwapBackSound), 0);
    EXPECT_EQ(std::count(dumps[2].begin(), dumps[2].end(), kPieceBreakSound), 1);
}

// The swap's own run at column 0 (0 0 0 after swapping (0, 2) and (1, 2))
// chimes nothing; then each fall makes the next run a step later (1 1 1 in
// row 0, then 2 2 2, then 3 3 3, and the refills go on from there), and each
// step chimes once, one note higher, up to the top chime. A second turn
// starts at the bottom again.
TEST(FeedbackSounds, EachFurtherCascadeStepOfATurnChimesAStepHigher) {
    const std::string board = R"({"set_board": ["6 4 5 5 6 4 5", "5 6 4 6 4 5 6",
        "4 5 6 4 5 6 4", "6 4 5 5 6 4 5", "5 6 4 6 4 5 4", "1 5 6 4 5 4 6", "4 0 3 5 4 6 5",
        "0 2 2 3 6 5 4", "0 1 1 2 3 4 5"]},)";
    const std::string turn = board + R"({"swap": [[0, 2], [1, 2]]}, {"seconds": 0.3},
        {"dump": {"label": "swap", "only": ["sounds"]}}, {"until": "idle", "timeout": 30},
        {"dump": {"label": "idle", "only": ["sounds"]}})";
    auto dumps = soundsByDump(std::string(kStart) + turn + "," + turn);
    ASSERT_EQ(dumps.size(), 5u);
    std::vector<std::string> rising(std::begin(kCascadeChimeSounds), std::end(kCascadeChimeSounds));
    for (int t : {0, 1}) {
        SCOPED_TRACE(t ? "second turn" : "first turn");
        EXPECT_TRUE(chimesOf(dumps[1 + 2 * t]).empty()) << "the swap's own run";
        std::vector<std::string> chimes = chimesOf(dumps[2 + 2 * t]);
        ASSERT_GE(chimes.size(), 3u) << "the board is laid out for three cascades at least";
        // Strictly rising, one a step, from the lowest, the top one repeating.
        for (size_t k = 0; k < chimes.size(); ++k)
            EXPECT_EQ(chimes[k], rising[std::min(k, rising.size() - 1)]) << k;
    }
}

}  // namespace
}  // namespace zs::test

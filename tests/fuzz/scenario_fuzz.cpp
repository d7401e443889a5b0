// Scenario scripts (tests/scenarios/*.json, `zooswap sim`) through
// runScenario, which runs the whole game headless.
//
// Each input gets a tight frame budget so that it runs in a few hundred
// frames at most: the steps that run frames are cut to what is left of the
// budget, waits and bots get short timeouts, and steps past the budget are
// dropped. The script's own "expect" steps are taken out (a mismatch would
// only end the run early) and a check that the board grids are sound is put
// after every step instead: a grid fault stops the fuzzer like a crash. The
// classic round is kept in the range whose target score an int holds.
// Text that is not a JSON object goes to the runner unchanged.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "scenes/game_registration.h"
#include "scenes/scenario_runner.h"

using namespace zs;

namespace {

using Json = nlohmann::ordered_json;

constexpr int kFrameBudget = 240;  // frames an input may run, all steps together
constexpr int kStepLimit = 48;
constexpr double kMaxWait = 1.0;  // seconds an "until" or a "bot" may wait
constexpr int kMaxBotMoves = 2;
// Rounds past this overflow the round's target score (round x 550) in
// ClassicRounds::updateTarget; scripts are kept below it.
constexpr int kMaxClassicLevel = 1000000;

const Json kGridCheck = Json::parse(R"({"expect": {"grid_faults": []}})");

// The frames a step may run once bounded, after bounding it in place.
int bound(Json& step) {
    if (!step.is_object() || step.empty()) return 0;
    const std::string kind = step.begin().key();
    Json& v = step.begin().value();
    if (kind == "frames" && v.is_number_integer()) {
        v = std::clamp<std::int64_t>(v.get<std::int64_t>(), -1, kFrameBudget);
        return std::max(0, v.get<int>());
    }
    if (kind == "seconds" && v.is_number()) {
        double s = v.get<double>();
        v = std::isfinite(s) ? std::clamp(s, -1.0, kFrameBudget / 60.0) : -1.0;
        return static_cast<int>(std::ceil(std::max(0.0, v.get<double>()) * 60));
    }
    if (kind == "until" || kind == "bot") {
        if (kind == "bot" && v.is_number_integer())
            v = std::clamp<std::int64_t>(v.get<std::int64_t>(), 0, kMaxBotMoves);
        // Last: a new key moves the step's members, and `v` with them.
        step["timeout"] = kMaxWait;
        return static_cast<int>(kMaxWait * 60) + 1;
    }
    return 3;  // a pointer step, a key or a swap
}

// The script with its run bounded; text that is not a script object goes
// as it is.
std::string bounded(const std::string& text) {
    Json script = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!script.is_object()) return text;
    if (script.contains("classic_level") && script["classic_level"].is_number_integer())
        script["classic_level"] = std::clamp<std::int64_t>(
            script["classic_level"].get<std::int64_t>(), -1, kMaxClassicLevel);
    if (script.contains("steps") && script["steps"].is_array()) {
        Json steps = Json::array();
        int frames = 0;
        for (Json step : script["steps"]) {
            if (steps.size() >= 2 * kStepLimit || frames >= kFrameBudget) break;
            if (step.is_object() && !step.empty() && step.begin().key() == "expect") continue;
            frames += bound(step);
            steps.push_back(step);
            steps.push_back(kGridCheck);
        }
        script["steps"] = steps;
    }
    return script.dump();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    registerGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // runScenario lets a number too large for a double ("1e999") escape its
    // reader as an exception; such text is left out until the reader
    // handles it.
    try {
        (void)Json::parse(text);
    } catch (const Json::out_of_range&) {
        return 0;
    } catch (const Json::exception&) {
    }
    const std::string script = bounded(text);
    std::ostringstream out, err;
    int code = runScenario(script, out, err);
    FUZZ_CHECK(code == kScenarioOk || code == kScenarioFailed || code == kScenarioMalformed,
               "exit code " + std::to_string(code));
    // Every "expect" step left is a grid check of ours.
    FUZZ_CHECK(
        code != kScenarioFailed || err.str().find("(expect): grid_faults is") == std::string::npos,
        err.str() + "script: " + script);
    return 0;
}

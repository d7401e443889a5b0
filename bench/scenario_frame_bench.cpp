// The scenario runner's cost per frame as sounds pile up: a classic bot
// plays `moves` moves (every run and cascade asks for sounds), then the
// runner waits 600 frames. Reports frames run per real second over the whole
// script; it should hold as the number of moves (and so of the sounds played
// before each frame) grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "scenes/scenario_runner.h"

namespace zs {
namespace {

void BM_ScenarioFramesAfterManySounds(benchmark::State& state) {
    const int moves = static_cast<int>(state.range(0));
    const int waitFrames = 600;
    const std::string script = R"({"mode": "classic", "seed": 5, "steps": [
        {"until": "playing"},
        {"bot": )" + std::to_string(moves) +
                               R"(, "timeout": 3600},
        {"frames": )" + std::to_string(waitFrames) +
                               R"(},
        {"dump": {"label": "end", "only": ["sounds"]}}]})";
    std::string last;
    double realSeconds = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        auto start = std::chrono::steady_clock::now();
        int code = runScenario(script, out, err);
        realSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != kScenarioOk) state.SkipWithError(err.str().c_str());
        last = out.str();
    }
    // The dump starts {"label":"end","frame":N,...
    const std::string key = "\"frame\":";
    size_t at = last.find(key);
    double frames = at == std::string::npos ? 0 : std::stod(last.substr(at + key.size()));
    state.counters["frames"] = frames;
    state.counters["frames_per_s"] = frames * double(state.iterations()) / realSeconds;
    // The same per second of CPU time: steadier on a busy machine.
    state.counters["frames_per_cpu_s"] =
        benchmark::Counter(frames * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ScenarioFramesAfterManySounds)
    ->Arg(20)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace zs

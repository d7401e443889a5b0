// The game's own scenes drawn by the software painter into a surface, as the
// window draws them: a frame of each scene, a scripted play session frame by
// frame, the time from a scene request to its first picture, the frames that
// open a panel, and the peak memory and missed pictures of a scripted
// session. Scenes are reached with scenario scripts (docs/scenarios.md); a
// "measure" dump marks the moment that is measured.
//
//   build/release/bench/scene_frame_bench
//
// Goals: a map frame within 1.5 times a play frame; no changed play frame
// over 33 ms; CPU per changed play frame at 480 x 800 at most 2.3 ms; a
// scene switch to the map under 0.5 s, to its complete frame too; peak
// memory of a session at 480 x 800 under 40 MB; no missed pictures.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/sdl/sdl_screen.h"
#include "scenes/scenario_runner.h"
#include "session/stored_names.h"

extern char** environ;

namespace zs {
namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Target {
    Target(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// Sees the runner's dump lines and notes a "measure" label.
class MarkerBuf : public std::streambuf {
public:
    bool marked = false;

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) take(char(c));
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) take(s[i]);
        return n;
    }

private:
    void take(char c) {
        line_ += c;
        if (c != '\n') return;
        if (line_.find("\"measure\"") != std::string::npos) marked = true;
        line_.clear();
    }
    std::string line_;
};

// Paints every frame of a script's run (when the picture changed), as the
// window does, and calls `atMarker` once at the end of the frame after the
// "measure" dump.
class PaintedRun {
public:
    PaintedRun(SdlScreen& screen, SDL_Renderer* renderer) : screen_(screen), renderer_(renderer) {
        Engine::get().addHook(Engine::Phase::Input, "bench.frameStart",
                              [this] { frameStart_ = cpuMs(); });
        Engine::get().addHook(Engine::Phase::EndOfFrame, "bench.paint", [this] { endOfFrame(); });
    }
    ~PaintedRun() {
        Engine::get().addHook(Engine::Phase::Input, "bench.frameStart", [] {});
        Engine::get().addHook(Engine::Phase::EndOfFrame, "bench.paint", [] {});
    }
    std::function<void()> atMarker;
    // Frames at the window's pace, 60 a second, so that pictures made in the
    // background arrive after as many frames as in the game.
    bool paced = false;
    // CPU of frames that painted a new picture, but for a scene's first.
    std::vector<double> changedFrameMs;
    // How many of those came before the last "measure" dump.
    size_t changedBeforeMarker = 0;

    int run(const std::string& script) {
        std::ostream out(&marker_);
        std::ostringstream err;
        Log::setEcho(false);
        int code = runScenario(script, out, err);
        out.flush();
        if (code != 0) std::fprintf(stderr, "bench script failed: %s\n", err.str().c_str());
        return code;
    }

private:
    void endOfFrame() {
        bool changed = screen_.paint();
        screen_.update();
        SDL_RenderFlush(renderer_);
        // The first frame of a scene is its switch (BM_SceneSwitch), not a frame of play.
        if (changed && !screen_.lastPaintPrepared())
            changedFrameMs.push_back(cpuMs() - frameStart_);
        if (paced) {
            using Clock = std::chrono::steady_clock;
            auto now = Clock::now();
            if (next_ < now - std::chrono::milliseconds(100)) next_ = now;
            next_ += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next_);
        }
        if (marker_.marked) {
            marker_.marked = false;
            changedBeforeMarker = changedFrameMs.size();
            if (atMarker) {
                auto f = std::move(atMarker);
                f();
            }
        }
    }
    SdlScreen& screen_;
    SDL_Renderer* renderer_;
    MarkerBuf marker_;
    double frameStart_ = 0;
    std::chrono::steady_clock::time_point next_{};
};

// A level that is won with the first move: every slot a goal of one piece
// type, and a board set up for a row of stripes.
const std::string kWinLevel = R"("mode": "level", "level": 1, "seed": 5,
    "assets": {"Maps/1": ["1\t1\t1\t1\t1\t1\t1", "1\t1\t1\t1\t1\t1\t1",
      "1\t1\t1\t1\t1\t1\t1", "1\t1\t1\t1\t1\t1\t1", "1\t1\t1\t1\t1\t1\t1",
      "1\t1\t1\t1\t1\t1\t1", "1\t1\t1\t1\t1\t1\t1", "1\t1\t1\t1\t1\t1\t1",
      "1\t1\t1\t1\t1\t1\t1"],
      "ExcelAsset/CheckpointsConditionsExcelData": [
      "id,condition1,condition2,condition3,condition4,condition5,time",
      "1,0C9999,,,,,0", "2,0C9999,,,,,120"]})";
const std::string kWinningMove = R"({"until": "playing"}, {"seconds": 1.5},
      {"set_board": ["1 2 3 4 0 1 2", "4 0 1 2 3 4 0", "2 3 4 0 1 2 3", "0 1 2 3 4 0 1",
        "3 4 0 1 2 3 4", "1 2 3 4 0 1 2", "4 0 1 2 3 4 0", "2 3 5 S 5 2 3",
        "0 1 2 5 4 0 1"]},
      {"swap": [[3, 0], [3, 1]]})";

const std::string kScripts[] = {
    // Home, settled.
    R"({"scene": "HomeScene", "steps": [{"frames": 40},
        {"dump": {"label": "measure", "only": ["scene"]}}, {"frames": 1}]})",
    // The map, opened at its middle, its buttons drawn.
    R"({"scene": "MapScene", "prefs": {"LASTPOS": 48.5, "LASTPOSX": 2.5},
        "steps": [{"frames": 200}, {"dump": {"label": "measure", "only": ["scene"]}},
        {"frames": 1}]})",
    // The play screen during a cascade: a few frames after a move.
    R"({"mode": "classic", "seed": 3, "steps": [{"until": "playing"}, {"bot": 1},
        {"frames": 10}, {"dump": {"label": "measure", "only": ["state"]}}, {"frames": 1}]})",
    // The result panel of a won level.
    "{" + kWinLevel + R"(, "steps": [)" + kWinningMove + R"(, {"seconds": 3},
        {"dump": {"label": "measure", "only": ["state"]}}, {"frames": 1}]})",
};
const char* const kSceneNames[] = {"home", "map_middle", "play_cascade", "result_panel"};

// One frame of a scene: the draw list built and the whole output painted.
void BM_SceneFrame(benchmark::State& state) {
    int scene = int(state.range(0)), w = int(state.range(1)), h = int(state.range(2));
    Target target(w, h);
    SdlScreen screen(target.renderer);
    PaintedRun run(screen, target.renderer);
    bool measured = false;
    run.atMarker = [&] {
        measured = true;
        for (auto _ : state) {
            Engine::get().frame(0);  // a frame of no time: the picture stays, the work is done
            screen.painter().invalidate();
            screen.paint(true);
            SDL_RenderFlush(target.renderer);
            screen.update();  // between frames, as the window does
        }
        state.counters["items"] = double(screen.list().items().size());
        state.counters["cache_MB"] = double(screen.painter().cachedBytes()) / (1 << 20);
    };
    run.run(kScripts[scene]);
    if (!measured) state.SkipWithError("the script never reached its measure point");
    state.SetLabel(std::string(kSceneNames[scene]) + " " + std::to_string(w) + "x" +
                   std::to_string(h));
}
BENCHMARK(BM_SceneFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {480}, {800}})
    ->ArgsProduct({{0, 1, 2, 3}, {1080}, {1920}})
    ->Unit(benchmark::kMillisecond);

// A play session frame by frame: the CPU of every frame that painted a new
// picture (game, draw list and paint), repainting only what changed.
void BM_PlaySession(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    std::vector<double> frames;
    size_t misses = 0;
    for (auto _ : state) {
        Target target(w, h);
        SdlScreen screen(target.renderer);
        PaintedRun run(screen, target.renderer);
        run.run(R"({"mode": "classic", "seed": 3, "steps": [{"until": "playing"},
                    {"bot": 8, "timeout": 60}, {"seconds": 1}]})");
        frames = run.changedFrameMs;
        misses = screen.painter().stats().misses;
        double sum = 0;
        for (double f : frames) sum += f;
        state.SetIterationTime(frames.empty() ? 0 : sum / double(frames.size()) / 1e3);
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["changed_frames"] = double(frames.size());
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
        state.counters["max_ms"] = frames.back();
        state.counters["over_33ms"] =
            double(std::count_if(frames.begin(), frames.end(), [](double f) { return f > 33; }));
    }
    state.counters["misses"] = double(misses);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + ", mean CPU per changed frame");
}
BENCHMARK(BM_PlaySession)
    ->Args({480, 800})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// From a scene request to its first painted frame, with a painter that has
// nothing cached (a cold start of the scene).
void BM_SceneSwitch(benchmark::State& state) {
    static const char* const names[] = {kHomeScene, kMapScene, kPlayScene};
    const char* name = names[state.range(0)];
    int w = int(state.range(1)), h = int(state.range(2));
    Log::setEcho(false);
    Engine::get().reset();
    HeadlessDriver driver;
    Target target(w, h);
    double readyMs = 0, readyWallMs = 0;
    int readyFrames = 0;
    for (auto _ : state) {
        Engine::get().loadScene(kEmptyScene);
        driver.frames(1);
        SdlScreen screen(target.renderer);
        auto start = std::chrono::steady_clock::now();
        Engine::get().loadScene(name);
        driver.frames(1);
        screen.paint();
        SDL_RenderFlush(target.renderer);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (std::string(name) == kMapScene) {
            // On to the first complete frame, the loading cover gone. The
            // game steps 60 times a second, so a frame takes at least a
            // 60th of a second of wall time, more when its work is longer.
            constexpr double kPeriodMs = 1000.0 / 60;
            double firstMs = std::chrono::duration<double, std::milli>(end - start).count();
            double t0 = cpuMs();
            double wall = std::max(kPeriodMs, firstMs);
            int n = 0;
            while (Engine::get().find("MapLoading") && n < 600) {
                auto f0 = std::chrono::steady_clock::now();
                driver.frames(1);
                screen.paint();
                screen.update();
                SDL_RenderFlush(target.renderer);
                wall += std::max(kPeriodMs, std::chrono::duration<double, std::milli>(
                                                std::chrono::steady_clock::now() - f0)
                                                .count());
                ++n;
            }
            readyMs = cpuMs() - t0 + firstMs;
            readyWallMs = wall;
            readyFrames = n + 1;
        }
    }
    if (readyFrames) {
        state.counters["ready_frames"] = readyFrames;
        state.counters["ready_cpu_ms"] = readyMs;
        state.counters["ready_ms"] = readyWallMs;
    }
    state.SetLabel(std::string(name) + " " + std::to_string(w) + "x" + std::to_string(h) +
                   ", cold");
    Engine::get().reset();
}
BENCHMARK(BM_SceneSwitch)
    ->ArgsProduct({{0, 1, 2}, {480}, {800}})
    ->ArgsProduct({{0, 1, 2}, {1080}, {1920}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A whole session: loading, home, the map, a won level and back to the map,
// a classic game with the pause panel opened and closed, and back home.
const std::string kSession[] = {
    R"({"scene": "LoadingScene", "steps": [{"frames": 160}]})",
    kScripts[1],
    "{" + kWinLevel + R"(, "steps": [)" + kWinningMove + R"(, {"seconds": 3},
        {"click": "WinNextButton"}, {"frames": 120}]})",
    R"({"mode": "classic", "seed": 3, "steps": [{"until": "playing"},
        {"bot": 4, "timeout": 60}, {"click": "PauseButton"}, {"frames": 30},
        {"click": "ResumeButton"}, {"bot": 4, "timeout": 60}, {"key": "back"},
        {"frames": 30}, {"click": "HomeButton"}, {"frames": 60}]})",
};

int runSession(PaintedRun& run) {
    int code = 0;
    for (const std::string& script : kSession) code |= run.run(script);
    return code;
}

// The session in a fresh process (BM_SessionChild), painted at the given
// size. Writes the process's peak resident memory (kB) to `out`.
int runSession(int w, int h, const char* out) {
    Target target(w, h);
    SdlScreen screen(target.renderer);
    PaintedRun run(screen, target.renderer);
    int code = runSession(run);
    if (code != 0) return code;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            std::ofstream(out) << std::strtol(line.c_str() + 6, nullptr, 10) << "\n";
    return code;
}

// The session process: BM_SessionPeakMemory starts this program again with
// ZOOSWAP_BENCH_SESSION=WxH and ZOOSWAP_BENCH_SESSION_OUT=FILE and runs only
// this benchmark in it, so the session is measured from a fresh process. It
// is registered in that process alone.
void BM_SessionChild(benchmark::State& state) {
    int w = 480, h = 800;
    std::sscanf(std::getenv("ZOOSWAP_BENCH_SESSION"), "%dx%d", &w, &h);
    const char* out = std::getenv("ZOOSWAP_BENCH_SESSION_OUT");
    for (auto _ : state) {
        if (!out || runSession(w, h, out) != 0) state.SkipWithError("the session failed");
    }
}
[[maybe_unused]] const bool kSessionChild = [] {
    if (!std::getenv("ZOOSWAP_BENCH_SESSION")) return false;
    benchmark::RegisterBenchmark("BM_SessionChild", BM_SessionChild)->Iterations(1);
    return true;
}();

void BM_SessionPeakMemory(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    long peakKb = 0;
    for (auto _ : state) {
        std::string out = "/tmp/zooswap-bench-session-" + std::to_string(getpid());
        std::remove(out.c_str());
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("ZOOSWAP_BENCH_SESSION", 0) != 0) envs.emplace_back(*e);
        envs.push_back("ZOOSWAP_BENCH_SESSION=" + std::to_string(w) + "x" + std::to_string(h));
        envs.push_back("ZOOSWAP_BENCH_SESSION_OUT=" + out);
        std::vector<char*> envp;
        for (auto& e : envs) envp.push_back(e.data());
        envp.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char filter[] = "--benchmark_filter=^BM_SessionChild/";
        char* argv[] = {self, filter, nullptr};
        // The session's own benchmark report is of no interest here.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("cannot start the session process");
            return;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream(out) >> peakKb;
        std::remove(out.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || peakKb == 0) {
            state.SkipWithError("the session failed");
            return;
        }
    }
    state.counters["peak_MB"] = double(peakKb) / 1024;
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) +
                   ": loading, home, map, a level, classic with a pause, home");
}
BENCHMARK(BM_SessionPeakMemory)
    ->Args({480, 800})
    ->Args({1080, 1920})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same session in this process: the pictures the painter had to make
// during a frame because the scene did not show them when it was prepared.
void BM_SessionMisses(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    size_t misses = 0;
    std::string files;
    for (auto _ : state) {
        Target target(w, h);
        SdlScreen screen(target.renderer);
        PaintedRun run(screen, target.renderer);
        if (runSession(run) != 0) {
            state.SkipWithError("the session failed");
            return;
        }
        misses = screen.painter().stats().misses;
        std::vector<std::string> names;
        for (const std::string& f : screen.painter().missedPictures())
            names.push_back(f.substr(f.rfind('/') + 1));
        std::sort(names.begin(), names.end());
        files.clear();
        for (const std::string& n : names) files += " " + n;
    }
    state.counters["misses"] = double(misses);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + ":" + files);
}
BENCHMARK(BM_SessionMisses)
    ->Args({480, 800})
    ->Args({1080, 1920})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A panel opening during play: the CPU of the changed frames from the tap
// (or the winning move) until the panel has settled, at the window's pace.
const std::string kPanelScripts[] = {
    R"({"mode": "classic", "seed": 3, "steps": [{"until": "playing"}, {"seconds": 1},
        {"dump": {"label": "measure", "only": ["state"]}}, {"click": "PauseButton"},
        {"seconds": 2}]})",
    "{" + kWinLevel + R"(, "steps": [)" + kWinningMove +
        R"(, {"dump": {"label": "measure", "only": ["state"]}}, {"seconds": 4}]})",
};

void BM_PanelOpen(benchmark::State& state) {
    static const char* const names[] = {"pause", "win"};
    int panel = int(state.range(0)), w = int(state.range(1)), h = int(state.range(2));
    std::vector<double> frames;
    for (auto _ : state) {
        Target target(w, h);
        SdlScreen screen(target.renderer);
        PaintedRun run(screen, target.renderer);
        run.paced = true;
        if (run.run(kPanelScripts[panel]) != 0) {
            state.SkipWithError("the script failed");
            return;
        }
        frames.assign(run.changedFrameMs.begin() + long(run.changedBeforeMarker),
                      run.changedFrameMs.end());
        double sum = 0;
        for (double f : frames) sum += f;
        state.SetIterationTime(frames.empty() ? 0 : sum / double(frames.size()) / 1e3);
    }
    if (!frames.empty()) {
        state.counters["changed_frames"] = double(frames.size());
        state.counters["first_ms"] = frames.front();
        state.counters["max_ms"] = *std::max_element(frames.begin(), frames.end());
        state.counters["over_33ms"] =
            double(std::count_if(frames.begin(), frames.end(), [](double f) { return f > 33; }));
    }
    state.SetLabel(std::string(names[panel]) + " panel " + std::to_string(w) + "x" +
                   std::to_string(h) + ", mean CPU per changed frame");
}
BENCHMARK(BM_PanelOpen)
    ->ArgsProduct({{0, 1}, {480}, {800}})
    ->ArgsProduct({{0, 1}, {1080}, {1920}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zs

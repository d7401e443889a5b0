/*
 * Sets up SDL, connects the engine to its screen, input, window and sound backends, and drives the
 * game frame by frame. runSdlApp fixes the screen geometry and the platform, then hands over to
 * runScreenshot, which steps a fixed number of frames and saves a picture, or to runWindow. The
 * window loop goes through events, input, hooks, one engine step, painting and then pacing, by
 * vsync or by sleeping. Nested scopes in runWindow set the order of teardown: what uses the
 * renderer goes before the renderer, and that before SDL itself.
 */
#include "platform/sdl/sdl_app.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "platform/resources/install_paths.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_picture_taker.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/application.h"

namespace zs {
namespace {

using Clock = std::chrono::steady_clock;

// One line a frame: the steady-clock time at the end of the frame's work
// (nanoseconds), the frame's cost from its start to the end of its work in
// wall time and in the thread's CPU time (microseconds), and "changed" when
// the frame painted and presented a new picture or "still" when it did not.
class FrameLog {
public:
    // With no file name, or one that cannot be opened, the log stays off and frame() does nothing;
    // the game runs on either way.
    explicit FrameLog(const std::string& file) {
        if (file.empty()) return;
        out_ = std::fopen(file.c_str(), "w");
        if (!out_) Log::info("frame log: cannot write " + file);
    }
    ~FrameLog() {
        if (out_) std::fclose(out_);
    }
    bool on() const { return out_ != nullptr; }
    void frame(Clock::time_point start, std::chrono::nanoseconds cpu, bool changed) {
        if (!out_) return;
        // Read before the line is formatted and written, so the log's own cost stays out of the
        // wall time.
        Clock::time_point end = Clock::now();
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(end.time_since_epoch());
        auto wall = std::chrono::duration_cast<std::chrono::microseconds>(end - start);
        std::fprintf(out_, "%lld %lld %lld %s\n", static_cast<long long>(ns.count()),
                     static_cast<long long>(wall.count()),
                     static_cast<long long>(cpu.count() / 1000), changed ? "changed" : "still");
        std::fflush(out_);  // read while the game runs
    }

private:
    std::FILE* out_ = nullptr;
};

// Only the difference of two readings on the same thread is of use; time spent asleep is not
// counted.
std::chrono::nanoseconds threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

void setDesignScreen() {
    Screen::set(Screen::kDesignWidth, Screen::kDesignHeight,
                {0, 0, Screen::kDesignWidth, Screen::kDesignHeight});
}

// Asked for again on each pass through the limiter, so a new target rate applies at once. 60 gives
// 16,666,666 ns; zero or a negative rate is taken as 60, which also avoids a division by zero.
Clock::duration framePeriod() {
    int fps = Time::targetFrameRate();
    if (fps <= 0) fps = 60;
    return std::chrono::nanoseconds(1'000'000'000LL / fps);
}

// The picture taker is made first and outlives the runtime, which is declared after it. The
// picture is taken before shutdown, while the last frame's state still stands.
int runScreenshot(const SdlAppOptions& options) {
    SdlPictureTaker pictures;
    if (!pictures.ready()) return 1;
    Runtime runtime(options.runtime);
    runtime.start();
    int frames = std::max(1, options.frames);
    for (int i = 0; i < frames; ++i) {
        Input::setPointer(Input::mousePosition().xy(), false);
        runtime.frame(1.0f / 60);
    }
    int result = pictures.take(options.screenshotFile) ? 0 : 1;
    runtime.shutdown();
    return result;
}

// Owns both handles; either may be null when openVideo gave up halfway. The renderer draws into
// the window, so it is destroyed first.
struct Video {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    ~Video() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

bool openVideo(Video& v, bool fullscreen) {
    int width = int(Screen::kDesignWidth), height = int(Screen::kDesignHeight);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the window's title bar on a small display.
        float room = std::min(float(usable.w) / width, float(usable.h - 48) / height);
        // The smaller ratio scales both sides, keeping the proportions: a 1000 by 800 design on a
        // usable 1000 by 648 has min(1, 600 / 800) = 0.75 and opens at 750 by 600. A ratio of 0.1
        // or less, or a negative one from a height under 48, is ignored and the design size kept.
        if (room < 1 && room > 0.1f) {
            width = int(width * room);
            height = int(height * room);
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    v.window = SDL_CreateWindow("Zoo Swap", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
    if (!v.window) {
        Log::info(std::string("video: cannot open the window: ") + SDL_GetError());
        return false;
    }
    // Vsync paces the loop only on a 60 Hz display; elsewhere the frame limiter does.
    SDL_DisplayMode mode;
    // The range takes in displays whose rate is reported as 59, as 59.94 Hz often is.
    bool sixtyHertz = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 59 &&
                      mode.refresh_rate <= 61;
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (sixtyHertz ? SDL_RENDERER_PRESENTVSYNC : 0);
    v.renderer = SDL_CreateRenderer(v.window, -1, rflags);
    // The fallback asks for no vsync, so the frame limiter paces it.
    if (!v.renderer) v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_SOFTWARE);
    if (!v.renderer) {
        Log::info(std::string("video: no renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(v.renderer, &info);
    // The vsync flag given at creation is only a request; what the renderer reports decides
    // whether the loop may rely on it.
    v.vsync = sixtyHertz && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
              SDL_strcmp(info.name, "software") != 0;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(v.renderer, &ow, &oh);
    Log::debug(std::string("video: ") + SDL_GetCurrentVideoDriver() + ", renderer " + info.name +
               ", " + std::to_string(ow) + "x" + std::to_string(oh) +
               (v.vsync ? ", vsync" : ", frame limiter"));
    return true;
}

int runWindow(const SdlAppOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::info(std::string("video: cannot start: ") + SDL_GetError());
        return 1;
    }
    // Controllers are optional: without them the game plays by pointer and keyboard.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::info(std::string("input: no game controllers: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
    // Asks for linear filtering. SDL reads the hint when a texture is created, so it must be set
    // before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);  // sleeps end on time
#endif
    int result = 0;
    {
        Video video;
        if (!openVideo(video, options.fullscreen)) {
            result = 1;
        } else {
            std::shared_ptr<SdlAudio> audio = SdlAudio::open();
            if (audio) Audio::setBackend(audio);
            {
                // Everything in this block goes before the video it draws with and before the
                // audio backend is taken away.
                SdlScreen screen(video.renderer);
                SdlTextMetrics::Installed metrics;
                SdlInput input;
                input.openControllers();
                Window::setBackend(std::make_shared<SdlWindow>(video.window));
                FrameLog frameLog(options.frameLogFile);
                FrameHooks noHooks;
                FrameHooks& hooks = options.hooks ? *options.hooks : noHooks;
                // When false, the desktop's focus changes and input events do not reach the game;
                // quitting, F11, minimising and redraws still work.
                const bool live = hooks.liveInput();
                Runtime runtime(options.runtime);
                int windowWidth = 0, windowHeight = 0;
                SDL_GetWindowSize(video.window, &windowWidth, &windowHeight);
                hooks.started(runtime, windowWidth, windowHeight);
                runtime.start();

                bool paused = false, minimised = false, focused = true, redraw = true;
                bool quit = false;
                uint64_t frames = 0;
                // The hook hears of real changes only, with the number of frames completed so far,
                // which is also the index of the next frame.
                auto setFocused = [&](bool f) {
                    if (f != focused) hooks.focusChanged(frames, f);
                    focused = f;
                    Application::setFocused(f);
                };
                // A repeated value stops here, so the game sees one call for each pause and one
                // for each resume.
                auto setPaused = [&](bool p) {
                    if (p == paused) return;
                    paused = p;
                    hooks.applicationPause(frames, p);
                    Application::setPaused(p);
                    runtime.applicationPause(p);
                };
                Clock::time_point next = Clock::now();
                while (!quit) {
                    Clock::time_point start = Clock::now();
                    std::chrono::nanoseconds cpuStart =
                        frameLog.on() ? threadCpu() : std::chrono::nanoseconds(0);

                    SDL_Event e;
                    while (SDL_PollEvent(&e)) {
                        if (e.type == SDL_QUIT) quit = true;
                        if (e.type == SDL_WINDOWEVENT) {
                            switch (e.window.event) {
                                case SDL_WINDOWEVENT_FOCUS_LOST:
                                    if (live) setFocused(false);
                                    break;
                                case SDL_WINDOWEVENT_FOCUS_GAINED:
                                    if (live) setFocused(true);
                                    break;
                                case SDL_WINDOWEVENT_MINIMIZED:
                                case SDL_WINDOWEVENT_HIDDEN:
                                    // Tracked even without live input, because painting depends on
                                    // it.
                                    minimised = true;
                                    break;
                                case SDL_WINDOWEVENT_RESTORED:
                                case SDL_WINDOWEVENT_SHOWN:
                                case SDL_WINDOWEVENT_MAXIMIZED:
                                    minimised = false;
                                    break;
                                default:
                                    break;
                            }
                            redraw = true;
                            // Worked out again from both states after each window event: a window
                            // restored but not yet focused stays paused until focus returns.
                            if (live) setPaused(!focused || minimised);
                        }
                        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
                            redraw = true;
                        // F11 switches fullscreen, as in most desktop programs.
                        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                            Window::toggleFullscreen();
                        if (live) input.handle(e, video.window);
                    }
                    if (quit) break;
                    if (live) input.beforeFrame();
                    // Gets the index of the frame about to run; returning false ends the run
                    // without that frame.
                    if (!hooks.beforeFrame(frames, runtime)) break;
                    runtime.frame(Time::frameStep());
                    ++frames;
                    if (Application::isQuitRequested()) break;

                    bool presented = false;
                    // paint returns false when there is nothing new to show, and then nothing is
                    // presented. redraw is cleared only after a present, so a request made while
                    // minimised waits for the window to come back.
                    if (!minimised && screen.paint(redraw)) {
                        SDL_RenderPresent(video.renderer);
                        redraw = false;
                        presented = true;
                    }
                    // Comes after the present, so on a vsync display the wall time includes the
                    // wait for it, while the limiter's sleep below is left out.
                    if (frameLog.on()) frameLog.frame(start, threadCpu() - cpuStart, presented);
                    // Pictures made in the background since: the next frame shows them.
                    if (screen.update()) redraw = true;
                    if (options.frames > 0 && frames >= uint64_t(options.frames)) break;

                    // Vsync paces a 60 Hz game on a 60 Hz display.
                    if (presented && video.vsync && Time::targetFrameRate() == 60) {
                        next = Clock::now();  // the present waited for the display
                        continue;
                    }
                    Clock::duration period = framePeriod();
                    // Deadlines advance by whole periods, so a short delay is made up by a shorter
                    // sleep. At 60 fps, with the last deadline at 100 ms, the next is 116.7: work
                    // ending at 110 sleeps, at 125 goes straight on with the schedule kept, and at
                    // 140, past 133.3, restarts the schedule from there.
                    next += period;
                    Clock::time_point now = Clock::now();
                    if (now > next + period)
                        next = now;  // more than a frame late: no catching up in a burst
                    else if (now < next)
                        std::this_thread::sleep_until(next);
                }
                // Reached from each way out of the loop, with the count of completed frames, while
                // the runtime is still up.
                hooks.ended(frames);
                runtime.shutdown();
                // The backend holds the raw window handle, so it is withdrawn before video
                // destroys the window.
                Window::setBackend(nullptr);
            }
            Audio::setBackend(nullptr);
        }
    }
    IMG_Quit();
    SDL_Quit();
    return result;
}

}  // namespace

int runSdlApp(const SdlAppOptions& options) {
    setDesignScreen();
    Application::setPlatform(Application::kLinux);
    Log::debug("resources: assets " + gameAssetsDir().string() + ", font " +
               gameFontFile().string());
    if (!options.screenshotFile.empty()) return runScreenshot(options);
    return runWindow(options);
}

}  // namespace zs

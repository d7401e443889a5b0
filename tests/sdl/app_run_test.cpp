// Runs the built game executable: its command line, a screenshot of the demo
// scene, a run on SDL's dummy drivers and a real window under a virtual X
// server driven by xdotool.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "session/stored_names.h"

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/piece_spawner.h"
#include "items/item_button.h"
#include "modes/saved_game.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/replay/recording.h"
#include "platform/services/application.h"
#include "platform/store/preference_store.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "play/move_finder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kGame = ZOOSWAP_BIN_DIR "/app/zooswap";

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A started process with its own environment additions; output to files.
class Process {
public:
    Process(std::vector<std::string> args, std::vector<std::string> env, const fs::path& out,
            const fs::path& err) {
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e) envs.emplace_back(*e);
        for (auto& e : env) envs.push_back(e);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envs) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    void signal(int sig) { kill(pid_, sig); }
    // The exit code, or -1 when it did not exit in time (or died of a signal).
    int wait(std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zooswap-app-test-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game to its end on the dummy drivers; returns its exit code.
    int run(std::vector<std::string> args, int seconds = 60) {
        args.insert(args.begin(), kGame);
        Process p(args,
                  {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                   "ZOOSWAP_DATA_DIR=" + (dir / "data").string()},
                  dir / "out.txt", dir / "err.txt");
        if (!p.started()) return -2;
        return p.wait(std::chrono::seconds(seconds));
    }
    std::string out() { return readFile(dir / "out.txt"); }
    std::string err() { return readFile(dir / "err.txt"); }

    fs::path dir;
};

TEST_F(AppTest, CommandLine) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out().find("--screenshot FILE"), std::string::npos);
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out().rfind("Zoo Swap ", 0), 0u) << out();
    EXPECT_EQ(run({"--bogus"}), 2);
    EXPECT_NE(err().find("usage:"), std::string::npos);
    EXPECT_EQ(run({"--seed"}), 2);
    EXPECT_EQ(run({"--frames", "x"}), 2);
    EXPECT_EQ(run({"--scene", "NoSuchScene"}), 2);
    EXPECT_NE(err().find(zs::kDemoScene), std::string::npos) << "the known scenes are listed";
}

TEST_F(AppTest, RunsSixtyFramesOnTheDummyDriversAndExitsCleanly) {
    fs::path log = dir / "frames.txt";
    EXPECT_EQ(run({"--scene", zs::kDemoScene, "--frames", "60", "--frame-log", log.string()}), 0)
        << err();
    // One line a frame: time, wall and CPU cost, and whether it showed a new
    // picture. The demo moves every frame, so every frame is a changed one.
    std::istringstream lines(readFile(log));
    int frames = 0, changed = 0;
    long long previous = 0, t = 0, wall = 0, cpu = 0;
    std::string kind;
    while (lines >> t >> wall >> cpu >> kind) {
        EXPECT_GT(t, previous);
        EXPECT_GE(wall, 0);
        EXPECT_GE(cpu, 0);
        EXPECT_TRUE(kind == "changed" || kind == "still") << kind;
        changed += kind == "changed";
        previous = t;
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(changed, 60);
}

// Each start deals a fresh game and says which seed it used; a given seed is
// the one used.
TEST_F(AppTest, EachStartTellsItsSeedAndAGivenSeedIsKept) {
    auto seedLine = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--scene", zs::kEmptyScene, "--frames", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(run(args), 0) << err();
        std::string e = err();
        size_t at = e.find("seed ");
        return at == std::string::npos ? std::string() : e.substr(at, e.find(' ', at + 5) - at);
    };
    std::string first = seedLine({}), second = seedLine({});
    ASSERT_FALSE(first.empty()) << err();
    EXPECT_NE(first, second);
    EXPECT_EQ(seedLine({"--seed", "42"}), "seed 42");
}

// Without --verbose a run tells only its seed (and real warnings, of which a
// sound install has none): no developer lines, from the adverts, the clock,
// the tutorial or the backend. With it they are there.
TEST_F(AppTest, AQuietRunWritesOnlyTheSeedLineToStandardError) {
    EXPECT_NE((run({"--help"}), out()).find("--verbose"), std::string::npos);
    fs::path shot = dir / "shot.png";
    for (const char* scene : {zs::kLoadingScene, zs::kHomeScene, zs::kMapScene, zs::kPlayScene}) {
        SCOPED_TRACE(scene);
        ASSERT_EQ(run({"--scene", scene, "--frames", "300", "--screenshot", shot.string()}), 0)
            << err();
        std::istringstream lines(err());
        std::vector<std::string> all;
        for (std::string line; std::getline(lines, line);) all.push_back(line);
        ASSERT_EQ(all.size(), 1u) << err();
        EXPECT_EQ(all[0].rfind("seed ", 0), 0u) << err();
    }
    ASSERT_EQ(run({"--scene", zs::kPlayScene, "--frames", "120", "--screenshot", shot.string(),
                   "--verbose"}),
              0);
    EXPECT_NE(err().find("advert: the service is ready"), std::string::npos) << err();
    EXPECT_NE(err().find("resources: assets "), std::string::npos) << err();
}

// A quit tears the game down fully: in the sanitizer build a routine still
// waiting, an object or a hook left at exit is a leak report and exit code 1.
TEST_F(AppTest, QuitsFromEverySceneWithNothingLeftBehind) {
    ASSERT_EQ(run({"--scene", "NoSuchScene"}), 2);
    std::string listed = err().substr(err().find("scenes:") + 7);
    std::istringstream names(listed.substr(0, listed.find('\n')));
    std::vector<std::string> scenes;
    for (std::string name; names >> name;) scenes.push_back(name);
    ASSERT_NE(std::find(scenes.begin(), scenes.end(), zs::kPlayScene), scenes.end()) << listed;
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene);
        EXPECT_EQ(run({"--scene", scene, "--frames", "30"}), 0) << err();
        EXPECT_EQ(err().find("LeakSanitizer"), std::string::npos) << err();
    }
}

// Pixels of a screenshot, addressed in design coordinates (origin bottom left).
class Picture {
public:
    explicit Picture(const fs::path& file) {
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) return;
        surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    SDL_Color at(int x, int y) const {
        int row = surface_->h - 1 - y;
        auto* p = static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    int count(SDL_Rect r, bool (*pred)(SDL_Color)) const {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) n += pred(at(x, y));
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

::testing::AssertionResult near(SDL_Color c, int r, int g, int b, int tolerance = 8) {
    if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
        std::abs(c.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ") is not near ("
           << r << ", " << g << ", " << b << ")";
}

// The demo scene's background.
constexpr int kBgR = 26, kBgG = 31, kBgB = 51;

// `sim --pictures` draws the picture steps of a script with the real
// renderer into the folder it names.
TEST_F(AppTest, AScenarioWritesItsPicturesIntoTheGivenFolder) {
    fs::path script = dir / "tour.json", pictures = dir / "pictures";
    std::ofstream(script) << R"({"mode": "level", "steps": [{"until": "playing"},
        {"picture": "start.png"}, {"click": "PauseButton"}, {"frames": 30},
        {"picture": "paused.png"}]})";
    ASSERT_EQ(run({"sim", "--pictures", pictures.string(), script.string()}), 0) << err();
    Picture start(pictures / "start.png"), paused(pictures / "paused.png");
    ASSERT_TRUE(start.loaded() && paused.loaded());
    EXPECT_EQ(start.width(), 480);
    EXPECT_EQ(start.height(), 800);
    // The pause panel's cream face covers the board left of its buttons.
    auto cream = [](SDL_Color c) { return bool(near(c, 251, 242, 225, 12)); };
    const SDL_Rect leftOfButtons{50, 250, 80, 300};
    const int area = leftOfButtons.w * leftOfButtons.h;
    EXPECT_LT(start.count(leftOfButtons, cream), area / 2);
    EXPECT_GT(paused.count(leftOfButtons, cream), area * 3 / 4);
    EXPECT_EQ(run({"sim", "--pictures"}), 2);
}

TEST_F(AppTest, ScreenshotOfTheDemoShowsEveryKindOfDrawing) {
    fs::path first = dir / "first.png", later = dir / "later.png";
    ASSERT_EQ(run({"--scene", zs::kDemoScene, "--screenshot", first.string()}), 0) << err();
    ASSERT_EQ(run({"--scene", zs::kDemoScene, "--screenshot", later.string(), "--frames", "58"}), 0)
        << err();
    Picture a(first), b(later);
    ASSERT_TRUE(a.loaded() && b.loaded());
    ASSERT_EQ(a.width(), 480);
    ASSERT_EQ(a.height(), 800);

    EXPECT_TRUE(near(a.at(10, 420), kBgR, kBgG, kBgB)) << "background";
    EXPECT_TRUE(near(a.at(115, 600), 0xe5, 0x39, 0x35)) << "red picture";
    EXPECT_TRUE(near(a.at(160, 600), kBgR, kBgG, kBgB)) << "red picture's right edge is 157";
    // The green square is turned by 45 degrees: its corner reaches up, its side's middle not.
    EXPECT_TRUE(near(a.at(240, 600 + 40), 0x43, 0xa0, 0x47)) << "turned corner";
    EXPECT_TRUE(near(a.at(240 + 30, 600 + 30), kBgR, kBgG, kBgB)) << "beyond the turned side";
    // Half-opaque blue over the background.
    EXPECT_TRUE(near(a.at(365, 600), (0x1e + kBgR) / 2, (0x88 + kBgG) / 2, (0xe5 + kBgB) / 2));
    EXPECT_TRUE(near(a.at(240, 500), 0xfd, 0xd8, 0x35)) << "bitmap picture";

    // Panel: white at group opacity 0.5, and a magenta square inside at the same opacity
    // over it.
    const int panelR = (255 + kBgR) / 2, panelG = (255 + kBgG) / 2, panelB = (255 + kBgB) / 2;
    EXPECT_TRUE(near(a.at(40, 60), panelR, panelG, panelB));
    EXPECT_TRUE(near(a.at(120, 140), (255 + panelR) / 2, panelG / 2, (255 + panelB) / 2));
    // Radial fill of 0.75 from the top, clockwise: only the upper-left quarter is empty.
    EXPECT_TRUE(near(a.at(335, 215), 0, 230, 230)) << "upper right";
    EXPECT_TRUE(near(a.at(335, 165), 0, 230, 230)) << "lower right";
    EXPECT_TRUE(near(a.at(285, 165), 0, 230, 230)) << "lower left";
    EXPECT_TRUE(near(a.at(285, 215), kBgR, kBgG, kBgB)) << "upper left is empty";
    // Horizontal fill of a half from the left.
    EXPECT_TRUE(near(a.at(390, 190), 255, 217, 51));
    EXPECT_TRUE(near(a.at(450, 190), kBgR, kBgG, kBgB));
    // Slider at 0.3: green up to x = 152, grey after.
    EXPECT_TRUE(near(a.at(80, 280), 66, 161, 71));
    EXPECT_TRUE(near(a.at(300, 280), 89, 89, 89));
    EXPECT_TRUE(near(a.at(360, 50), 51, 153, 255)) << "button";

    // Texts: the title is white with a dark outline; the label and the caption are white.
    auto white = [](SDL_Color c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    auto dark = [](SDL_Color c) { return c.r < 20 && c.g < 20 && c.b < 35; };
    SDL_Rect titleBox{100, 700, 280, 50};
    EXPECT_GT(a.count(titleBox, white), 300) << "title letters";
    EXPECT_GT(a.count(titleBox, dark), 150) << "title outline";
    EXPECT_GT(a.count({120, 305, 240, 30}, white), 150) << "label";
    EXPECT_GT(a.count({300, 55, 120, 40}, white), 100) << "button caption";
    EXPECT_EQ(a.count({20, 765, 440, 30}, white), 0) << "nothing above the title";

    // The mover starts on the left and nears the right end a second later.
    auto orange = [](SDL_Color c) { return c.r > 230 && c.g > 120 && c.g < 160 && c.b < 30; };
    EXPECT_GT(a.count({60, 390, 40, 20}, orange), 400);
    EXPECT_EQ(a.count({370, 390, 40, 20}, orange), 0);
    EXPECT_EQ(b.count({60, 390, 40, 20}, orange), 0);
    EXPECT_GT(b.count({370, 390, 20, 20}, orange), 300);
}

// --- a real window --------------------------------------------------------

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

bool onPath(const char* program) {
    std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// A virtual X server and the game's Demo scene in a real window on it; a
// window manager only where a test starts one.
class WindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed: no X server can be started";
        // Xvfb picks a free display and writes its number once it is ready.
        xvfb_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0",
                                               "1024x900x24", "-nolisten", "tcp"},
                      std::vector<std::string>{}, dir / "display.txt", dir / "xvfb.txt");
        bool ready = xvfb_->started() && waitFor(
                                             [&] {
                                                 display = readFile(dir / "display.txt");
                                                 return display.find('\n') != std::string::npos;
                                             },
                                             10s);
        if (!ready) GTEST_SKIP() << "no X server could be started: " << readFile(dir / "xvfb.txt");
        display = ":" + display.substr(0, display.find('\n'));
    }
    void TearDown() override {
        game_.reset();
        if (windowManager_) {
            windowManager_->signal(SIGTERM);
            windowManager_->wait(5s);
            windowManager_.reset();
        }
        if (xvfb_) {
            xvfb_->signal(SIGTERM);
            xvfb_->wait(5s);
            xvfb_.reset();
        }
        AppTest::TearDown();
    }

    // Fullscreen on X needs a window manager to honour it. The game starts only
    // once openbox runs its startup command, just before it waits for events:
    // a window mapped earlier, while openbox still sets itself up (even after
    // it has named itself on the root window), can have its map request read
    // into openbox's own queue and left there until some other event comes,
    // and the game waits for the map inside window creation all that time.
    void startWindowManager() {
        fs::path ready = dir / "wm-ready";
        windowManager_.emplace(
            std::vector<std::string>{"openbox", "--startup", "touch " + ready.string()},
            std::vector<std::string>{"DISPLAY=" + display}, dir / "wm.txt", dir / "wm.txt");
        ASSERT_TRUE(windowManager_->started());
        ASSERT_TRUE(waitFor([&] { return fs::exists(ready); }, 20s))
            << "openbox did not finish starting: " << readFile(dir / "wm.txt");
    }
    // Starts the Demo scene and finds its window.
    void startGame(std::vector<std::string> extra = {}) {
        fs::path frames = dir / "frames.txt";
        std::vector<std::string> args{
            kGame,         "--scene",       zs::kDemoScene, "--data-dir", (dir / "data").string(),
            "--frame-log", frames.string(), "--verbose"};
        args.insert(args.end(), extra.begin(), extra.end());
        game_.emplace(
            args,
            // The X11 and D-Bus client libraries keep allocations until exit;
            // they are not ours, so the leak check stays off for this process.
            std::vector<std::string>{"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                                     "SDL_RENDER_DRIVER=software", "ASAN_OPTIONS=detect_leaks=0"},
            dir / "out.txt", dir / "err.txt");
        ASSERT_TRUE(game_->started());
        ASSERT_TRUE(waitFor([&] { return !readFile(frames).empty(); }, 20s))
            << "no frame presented: " << err();
        ASSERT_EQ(xdotool("search --sync --name 'Zoo Swap'", &window), 0);
        window = window.substr(0, window.find('\n'));
    }
    // Runs xdotool on the display; its output goes to `out`, if given.
    int xdotool(const std::string& args, std::string* out = nullptr) {
        fs::path file = dir / "xdotool.txt";
        std::string cmd =
            "DISPLAY=" + display + " xdotool " + args + " > " + file.string() + " 2>&1";
        int rc = std::system(("timeout 20 sh -c \"" + cmd + "\"").c_str());
        if (out) *out = readFile(file);
        return rc;
    }
    int clicks() {
        std::string e = err();
        int n = 0;
        for (size_t at = e.find("demo button clicked"); at != std::string::npos;
             at = e.find("demo button clicked", at + 1))
            ++n;
        return n;
    }
    // Clicks at a window pixel and waits for the button to count it.
    ::testing::AssertionResult clickCounted(int x, int y) {
        int before = clicks();
        if (xdotool("mousemove --window " + window + " " + std::to_string(x) + " " +
                    std::to_string(y) + " click 1") != 0)
            return ::testing::AssertionFailure() << "xdotool failed";
        if (waitFor([&] { return clicks() > before; }, 10s)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "no click seen at " << x << ", " << y << ": " << err();
    }
    // Waits until the window has this size on the X server.
    bool sized(int w, int h) {
        std::string want = "Geometry: " + std::to_string(w) + "x" + std::to_string(h);
        std::string geometry;
        return waitFor(
            [&] {
                xdotool("getwindowgeometry " + window, &geometry);
                return geometry.find(want) != std::string::npos;
            },
            10s);
    }
    // Closing quits cleanly.
    void quit() {
        game_->signal(SIGTERM);
        EXPECT_EQ(game_->wait(10s), 0) << err();
    }

    std::string display, window;

private:
    std::optional<Process> xvfb_, windowManager_, game_;
};

TEST_F(WindowTest, ButtonClickedWithARealPointer) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    // The button's centre, design (360, 75), is window pixel (360, 725) in a 480 x 800 window.
    EXPECT_TRUE(clickCounted(360, 725));
    // Closing writes the preferences.
    quit();
    std::string prefs = readFile(dir / "data" / "prefs.json");
    EXPECT_TRUE(std::regex_search(prefs, std::regex("\"DemoClicks\":\\s*1\\b"))) << prefs;
}

// Resized to landscape, to an odd size or wider, the picture is letterboxed
// and a click still lands on the button: design (360, 75) at scale s with bars
// of (ox, oy) is window pixel (ox + 360 s, oy + 725 s).
TEST_F(WindowTest, ButtonClickedAfterTheWindowIsResized) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    struct Size {
        int w, h;
        int x, y;  // the button's centre in window pixels
    };
    for (Size z : {Size{1000, 500, 575, 453}, Size{333, 777, 250, 614}, Size{960, 800, 600, 725}}) {
        SCOPED_TRACE(std::to_string(z.w) + "x" + std::to_string(z.h));
        ASSERT_EQ(xdotool("windowsize --sync " + window + " " + std::to_string(z.w) + " " +
                          std::to_string(z.h)),
                  0);
        EXPECT_TRUE(clickCounted(z.x, z.y));
    }
    quit();
}

// Started fullscreen, the window fills the 1024 x 900 display with the picture
// at scale 1.125 between bars of 242 pixels: the button's centre is at
// (242 + 360 * 1.125, 725 * 1.125). F11 leaves fullscreen and enters it again,
// and the click lands on the button every time.
TEST_F(WindowTest, FullscreenAndBackKeepTheClicksOnTheButton) {
    if (!onPath("openbox")) GTEST_SKIP() << "openbox is not installed: no fullscreen on X";
    ASSERT_NO_FATAL_FAILURE(startWindowManager());
    ASSERT_NO_FATAL_FAILURE(startGame({"--fullscreen"}));
    ASSERT_TRUE(sized(1024, 900)) << err();
    EXPECT_TRUE(clickCounted(647, 816));
    ASSERT_EQ(xdotool("windowactivate --sync " + window + " key F11"), 0);
    ASSERT_TRUE(sized(480, 800)) << "F11 leaves fullscreen";
    EXPECT_TRUE(clickCounted(360, 725));
    ASSERT_EQ(xdotool("key F11"), 0);
    ASSERT_TRUE(sized(1024, 900)) << "and enters it again";
    EXPECT_TRUE(clickCounted(647, 816));
    quit();
}

}  // namespace

namespace {

// Where a classic game of seed 5 has its controls and its first move, in
// window pixels of the 480 x 800 window (design (x, y) is pixel (x, 800 - y)),
// found by playing its start headless.
struct GameLayout {
    bool moveFound = false;
    zs::Vec2 moveFrom, moveTo, hammer, target, pauseButton, resumeButton;
    zs::Vec2 secondFrom, secondTo;  // slots (1, 1) and (1, 2)
};

zs::Vec2 toWindow(zs::Vec2 design) {
    return {design.x, zs::Screen::kDesignHeight - design.y};
}

GameLayout layoutOfClassicGame(uint64_t seed) {
    using namespace zs;
    GameLayout layout;
    Engine::get().reset();
    {
        HeadlessDriver driver(
            RuntimeOptions{.persistent = false, .seed = seed, .firstScene = "PlayScene"});
        driver.runtime().prefs().setInt(zs::kTutorialProgressKey, 4);
        driver.frames(240);
        auto slot = [](Vec2 s) {
            Vec3 world =
                PieceSpawner::instance->pieceParent->transform().transformPoint(Vec3(s.x, s.y, 0));
            return toWindow(Camera::main()->worldToScreenPoint(world).xy());
        };
        auto centre = [](const char* name) {
            GameObject* o = Engine::get().find(name);
            Rect r = o ? o->getComponent<RectTransform>()->screenRect() : Rect{};
            return toWindow({r.x + r.width / 2, r.y + r.height / 2});
        };
        MoveFinder* finder = MoveFinder::instance.get();
        layout.moveFound = finder && finder->findMove();
        if (layout.moveFound) {
            layout.moveFrom = slot(finder->moveSlots[0]);
            layout.moveTo = slot(finder->moveSlots[1]);
        }
        layout.target = slot({3, 4});
        layout.secondFrom = slot({1, 1});
        layout.secondTo = slot({1, 2});
        layout.hammer = centre("Item1");
        layout.pauseButton = centre("PauseButton");
        EventSystem::clickButton("PauseButton");
        driver.frames(60);
        layout.resumeButton = centre("ResumeButton");
    }
    Engine::get().reset();
    Application::reset();
    return layout;
}

std::string at(zs::Vec2 p) {
    return std::to_string(int(std::lround(p.x))) + " " + std::to_string(int(std::lround(p.y)));
}

// A real game in the window, recorded: swaps dragged with the pointer, the
// pause button and its resume button, the back key twice, the hammer dragged
// onto a piece, the window hidden and shown (the application paused and back),
// then closed. Replayed headless, the recording ends in the state the window
// ended in (its end hash is the window's own dump's), verify agrees, and so
// does a replay shown in a window.
TEST_F(WindowTest, ARecordedGameReplaysHeadlessToTheWindowsEndState) {
    GameLayout layout = layoutOfClassicGame(5);
    ASSERT_TRUE(layout.moveFound);
    {
        std::ofstream prefs(dir / "data" / "prefs.json");
        prefs << R"({"int": {"FristGuidance": 4}})";
    }
    fs::path recording = dir / "game.zsrec";
    startGame({"--scene", "PlayScene", "--seed", "5", "--record", recording.string()});
    auto frames = [&] {
        std::string log = readFile(dir / "frames.txt");
        return std::count(log.begin(), log.end(), '\n');
    };
    ASSERT_TRUE(waitFor([&] { return frames() >= 260; }, 30s)) << "play opens";
    auto drag = [&](zs::Vec2 from, zs::Vec2 to) {
        zs::Vec2 mid = from + (to - from) * 0.5f;
        return xdotool("mousemove --window " + window + " " + at(from) +
                       " mousedown 1 sleep 0.1 mousemove --window " + window + " " + at(mid) +
                       " sleep 0.1 mousemove --window " + window + " " + at(to) +
                       " sleep 0.1 mouseup 1 sleep 1.5");
    };
    auto click = [&](zs::Vec2 p) {
        return xdotool("mousemove --window " + window + " " + at(p) + " click 1 sleep 1");
    };
    ASSERT_EQ(drag(layout.moveFrom, layout.moveTo), 0);
    ASSERT_EQ(drag(layout.secondFrom, layout.secondTo), 0);
    ASSERT_EQ(click(layout.pauseButton), 0);
    ASSERT_EQ(click(layout.resumeButton), 0);
    ASSERT_EQ(xdotool("key Escape sleep 0.5 key Escape sleep 0.5"), 0);
    ASSERT_EQ(drag(layout.hammer, layout.target), 0);
    ASSERT_EQ(xdotool("windowunmap --sync " + window + " sleep 0.5 windowmap --sync " + window +
                      " sleep 0.5"),
              0);
    quit();

    zs::RecordingRead read = zs::readRecording(recording);
    ASSERT_TRUE(std::holds_alternative<zs::Recording>(read))
        << std::get<zs::RecordingError>(read).message;
    const zs::Recording& r = std::get<zs::Recording>(read);
    ASSERT_TRUE(r.end.has_value()) << "the window closed normally";
    int downs = 0, backs = 0, pauses = 0;
    for (const auto& e : r.events) {
        downs += e.kind == zs::RecordedEvent::Kind::Down;
        backs += e.kind == zs::RecordedEvent::Kind::Key && e.key == zs::Key::Back;
        pauses += e.kind == zs::RecordedEvent::Kind::Pause && e.on && e.frame > 0;
    }
    EXPECT_EQ(downs, 5) << "three drags and two clicks";
    EXPECT_EQ(backs, 2);
    EXPECT_GE(pauses, 1) << "hiding the window paused the application";
    const auto& state = r.end->state;
    EXPECT_EQ(state["scene"], "PlayScene");
    EXPECT_GT(state["score"].get<int>(), 0) << "the first swap made a line";
    zs::PreferenceStore saved(dir / "data");
    EXPECT_EQ(saved.getString(zs::ItemButton::keyOf(zs::ItemButton::Hammer)), "4")
        << "the hammer was used";

    ASSERT_EQ(run({"replay", recording.string()}), 0) << err();
    std::istringstream lines(out());
    std::string dump, hash;
    std::getline(lines, dump);
    std::getline(lines, hash);
    EXPECT_EQ(nlohmann::ordered_json::parse(dump), state);
    EXPECT_EQ(dump, zs::stateText(state));
    EXPECT_EQ(hash, "hash " + r.end->hash);
    EXPECT_EQ(run({"replay", "--verify", recording.string()}), 0) << err();
    // Shown in a window at real speed, it ends there too.
    ASSERT_EQ(run({"replay", "--window", recording.string()}), 0) << err();
    EXPECT_EQ(out(), dump + "\n" + hash + "\n");
}

// The fields of a dump that a continued classic game must match: score,
// round, target and every piece's slot, type, power and marker.
nlohmann::json gameFields(const nlohmann::json& dump) {
    nlohmann::json pieces = nlohmann::json::array();
    for (const auto& p : dump["pieces"])
        pieces.push_back({p["x"], p["y"], p["type"], p["power"], p["marker"]});
    return {{"score", dump["score"]},
            {"round", dump["round"]},
            {"target", dump["target"]},
            {"pieces", pieces}};
}

nlohmann::json gameFields(const zs::ClassicSnapshot& s) {
    nlohmann::json pieces = nlohmann::json::array();
    for (int x = 0; x < zs::kBoardWidth; ++x)
        for (int y = 0; y < zs::kBoardHeight; ++y)
            if (const zs::SlotPiece& p = s.board[x][y]; !p.hole && !p.empty)
                pieces.push_back({x, y, p.type, p.power, p.marker});
    return {{"score", s.score}, {"round", s.round}, {"target", s.target}, {"pieces", pieces}};
}

// The saved classic game in the data folder's preferences, read as a file
// while the game may still run.
std::optional<zs::ClassicSnapshot> savedClassicGame(const fs::path& data) {
    auto prefs = nlohmann::json::parse(readFile(data / "prefs.json"), nullptr, false);
    if (!prefs.is_object() || !prefs.contains("string") ||
        !prefs["string"].contains(zs::kClassicSaveKey))
        return std::nullopt;
    std::string fault;
    return zs::classicSnapshotFromJson(prefs["string"][zs::kClassicSaveKey].get<std::string>(),
                                       fault);
}

// A classic game left by ending the program, at the end of its script or by
// SIGTERM, is offered by the next start and, continued, deals the same
// board, score and round.
TEST_F(AppTest, AClassicGameLeftByEndingTheProgramIsContinuedOnTheNextStart) {
    fs::path data = dir / "data";
    auto script = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const std::string play = R"({"mode": "classic", "seed": 4, "prefs": {"FristGuidance": 4},
        "steps": [{"until": "playing"}, {"bot": 4}, {"until": "idle"},
                  {"dump": {"label": "left", "only": ["score", "round", "target", "pieces"]}})";
    std::string resume = script("resume.json", R"({"scene": "HomeScene", "steps": [
        {"frames": 3}, {"dump": {"label": "offer", "only": ["ui"]}},
        {"click": "ConfirmYes"}, {"until": "playing"}, {"frames": 2},
        {"dump": {"label": "continued", "only": ["scene", "score", "round", "target", "pieces"]}}]})");
    // The two dumps of the resumed start: the offer's question and the game.
    auto continued = [&](std::string& question) {
        EXPECT_EQ(run({"sim", "--data-dir", data.string(), resume}), 0) << err();
        std::istringstream lines(out());
        std::string offer, game;
        std::getline(lines, offer);
        std::getline(lines, game);
        auto shown = nlohmann::json::parse(offer);
        for (const auto& e : shown["ui"])
            if (e["name"] == "ConfirmQuestion") question = e["text"].get<std::string>();
        auto dump = nlohmann::json::parse(game);
        EXPECT_EQ(dump["scene"], zs::kPlayScene);
        return gameFields(dump);
    };

    // The script's end ends the program.
    ASSERT_EQ(run({"sim", "--data-dir", data.string(), script("play.json", play + "]}")}), 0)
        << err();
    nlohmann::json left = gameFields(nlohmann::json::parse(out()));
    ASSERT_GT(left["score"].get<int>(), 0) << out();
    std::string question;
    EXPECT_EQ(continued(question), left);
    EXPECT_EQ(question, "Continue your classic game?\nRound " + left["round"].dump() + ", " +
                            left["score"].dump() + " points");

    // SIGTERM once the game has come to rest after its moves: the save on
    // disk is whole, and the other preferences are kept beside it.
    fs::remove_all(data);
    fs::create_directories(data);
    std::string hold = script("hold.json", play + R"(, {"seconds": 36000}]})");
    Process p({kGame, "sim", "--data-dir", data.string(), hold}, {"SDL_AUDIODRIVER=dummy"},
              dir / "hold-out.txt", dir / "hold-err.txt");
    ASSERT_TRUE(p.started());
    std::optional<zs::ClassicSnapshot> saved;
    for (int calm = 0, i = 0; calm < 100 && i < 6000; ++i) {
        std::this_thread::sleep_for(10ms);
        auto now = savedClassicGame(data);
        calm = now && now->score > 0 && saved && *now == *saved ? calm + 1 : 0;
        saved = now;
    }
    ASSERT_TRUE(saved) << readFile(dir / "hold-err.txt");
    p.signal(SIGTERM);
    p.wait(10s);
    zs::PreferenceStore kept(data);
    EXPECT_EQ(kept.getInt(zs::kTutorialProgressKey), 4);
    ASSERT_TRUE(savedClassicGame(data));
    EXPECT_EQ(*savedClassicGame(data), *saved);
    EXPECT_EQ(continued(question), gameFields(*saved));
}

}  // namespace

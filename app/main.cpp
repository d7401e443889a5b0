// The game executable: the window, the headless scenario runner (`sim`) or
// the player of recorded games (`replay`).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_picture_taker.h"
#include "platform/services/random.h"
#include "scenes/game_registration.h"
#include "scenes/replay.h"
#include "scenes/scenario_runner.h"
#include "session/stored_names.h"

namespace {

// Goes to standard output for `--help`, and to standard error below the message when usageError
// reports a bad command line.
const char* const kUsage =
    "usage: zooswap [options]\n"
    "       zooswap sim [--data-dir DIR] [--pictures DIR] SCRIPT.json\n"
    "       zooswap replay [--window | --verify] FILE.zsrec\n"
    "\n"
    "options:\n"
    "  --help               show this text\n"
    "  --version            show the version\n"
    "  --data-dir DIR       keep saved data in DIR\n"
    "  --seed N             seed of the game's random numbers\n"
    "  --scene NAME         start in the scene NAME\n"
    "  --fullscreen         fill the display\n"
    "  --verbose            also write developer lines (what the game is doing) to\n"
    "                       standard error; without it only the seed, warnings and errors\n"
    "  --frames N           quit after N frames\n"
    "  --screenshot FILE    render without a display and write the picture after\n"
    "                       --frames N frames (default 1) to the PNG FILE\n"
    "  --frame-log FILE     write a line a frame to FILE: time ns, wall us, CPU us, changed|still\n"
    "                       (also ZOOSWAP_FRAME_LOG)\n"
    "  --record FILE        record the game to FILE, to play it again with `zooswap replay`\n"
    "                       (without it, the last 5 games are kept in the data folder's\n"
    "                       recordings/ unless the preference KeepRecordings is 0)\n"
    "\n"
    "sim: runs a scenario script headless (docs/scenarios.md); --pictures DIR writes\n"
    "  the PNG pictures its \"picture\" steps ask for into DIR\n"
    "replay: plays a recording headless and prints its end state and the state's hash;\n"
    "  --window shows it in a window at real speed, --verify checks the hash the\n"
    "  recording ends with (exit 0: the same, 1: it differs, 2: the file is unusable)\n";

// Returns the exit code as well as printing, so main can end with `return usageError(...)` from
// any point of the parsing.
int usageError(const std::string& message) {
    std::fprintf(stderr, "zooswap: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Succeeds only if the whole text is one decimal number: "12" passes, "12x" fails because the scan
// stops at the x. A null text is accepted as input and refused, so the result of value() can be
// passed in unchecked. A leading minus is refused here because strtoull would wrap "-1" to the
// largest value. `out` may have been written even when the result is false.
bool parseNumber(const char* text, unsigned long long& out) {
    if (!text || !*text || *text == '-') return false;
    char* end = nullptr;
    // strtoull reports overflow only through errno and leaves it alone on success, so an old error
    // has to be cleared first.
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before every branch, because both sub-commands and the `--scene` lookup run on what
    // has been registered.
    zs::registerGame();
    // A sub-command counts only as the first argument. Shifting by one makes its own name argv[0]:
    // `zooswap sim a.json` arrives as two arguments, "sim" and "a.json".
    if (argc > 1 && std::string_view(argv[1]) == "sim")
        return zs::runScenarioCommand(argc - 1, argv + 1, [] {
            // The returned function holds a share of the taker, which keeps it alive after this
            // lambda ends. When the taker is not ready, the runner gets an empty PictureTaker
            // instead.
            auto taker = std::make_shared<zs::SdlPictureTaker>();
            return taker->ready() ? zs::PictureTaker([taker](const std::string& file) {
                return taker->take(file);
            })
                                  : zs::PictureTaker{};
        });
    if (argc > 1 && std::string_view(argv[1]) == "replay")
        return zs::runReplayCommand(argc - 1, argv + 1,
                                    [](const zs::RuntimeOptions& runtime, zs::FrameHooks& hooks) {
                                        zs::SdlAppOptions options;
                                        options.runtime = runtime;
                                        // Only the address is stored; the hooks belong to the
                                        // caller and outlive this call.
                                        options.hooks = &hooks;
                                        return zs::runSdlApp(options);
                                    });

    zs::SdlAppOptions options;
    options.runtime.firstScene = zs::kLoadingScene;
    // Read before the arguments, so that a `--frame-log` option replaces the file named by the
    // environment.
    if (const char* log = std::getenv("ZOOSWAP_FRAME_LOG")) options.frameLogFile = log;
    // Remembered apart from the count, because the default for screenshots is settled only after
    // all arguments are known.
    bool framesGiven = false;
    // A flag is needed since every number, 0 included, is a seed a player may ask for.
    bool seedGiven = false;
    std::optional<std::string> recordFile;

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read the value as an
        // option. At the end of the line it gives null and leaves `i` alone. In `--seed --verbose`
        // the second word is taken as the value and then refused for its minus sign.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("Zoo Swap %s\n", ZOOSWAP_VERSION);
            return 0;
        } else if (arg == "--data-dir") {
            const char* v = value();
            if (!v || !*v) return usageError("--data-dir needs a folder");
            options.runtime.dataDir = v;
        } else if (arg == "--seed") {
            unsigned long long n = 0;
            if (!parseNumber(value(), n)) return usageError("--seed needs a number");
            options.runtime.seed = n;
            seedGiven = true;
        } else if (arg == "--scene") {
            const char* v = value();
            if (!v) return usageError("--scene needs a name");
            // Checked during parsing, so that a misspelt name ends with the list of known scenes
            // before any window opens.
            if (!zs::Engine::hasScene(v)) {
                std::string known;
                for (auto& name : zs::Engine::sceneNames()) known += " " + name;
                return usageError(std::string("no scene named \"") + v + "\"; scenes:" + known);
            }
            options.runtime.firstScene = v;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--verbose") {
            zs::Log::setVerbose(true);
        } else if (arg == "--frames") {
            unsigned long long n = 0;
            // The upper limit also keeps the value within int, so the conversion below cannot
            // change it.
            if (!parseNumber(value(), n) || n == 0 || n > 100'000'000)
                return usageError("--frames needs a positive number");
            options.frames = int(n);
            framesGiven = true;
        } else if (arg == "--screenshot") {
            const char* v = value();
            if (!v || !*v) return usageError("--screenshot needs a file");
            options.screenshotFile = v;
        } else if (arg == "--frame-log") {
            const char* v = value();
            if (!v || !*v) return usageError("--frame-log needs a file");
            options.frameLogFile = v;
        } else if (arg == "--record") {
            const char* v = value();
            if (!v || !*v) return usageError("--record needs a file");
            recordFile = v;
        } else {
            return usageError("unknown option " + std::string(arg));
        }
    }
    // Done after the loop so that option order does not matter: `--screenshot a.png --frames 30`
    // and the reverse both keep 30, and without `--frames` one frame is drawn.
    if (!options.screenshotFile.empty() && !framesGiven) options.frames = 1;
    // Every game deals a fresh board unless a seed is asked for; the seed goes
    // to the log so that a game can be played again.
    if (!seedGiven) options.runtime.seed = zs::Random::freshSeed();
    zs::Log::info("seed " + std::to_string(options.runtime.seed) + " (--seed " +
                  std::to_string(options.runtime.seed) + " deals this game again)");
    // Tested here because the two options can come in either order.
    if (recordFile && !options.screenshotFile.empty())
        return usageError("--record records a game in a window, not a screenshot");
    // Lives in main's own scope, so the pointer handed over as hooks stays valid until runSdlApp
    // has returned.
    zs::GameRecorder recorder(recordFile);
    options.hooks = &recorder;
    return zs::runSdlApp(options);
}

/*
 * Turns a played game into a recording and plays one back to the same end state. GameRecorder
 * receives the window's frame hooks and writes the starting conditions, then each frame's input
 * and the pauses, and at the end a dump of the world. Replaying starts from the same seed, scene,
 * platform and saved data, feeds the input back frame by frame through Playback, either headless
 * or in a window, and hashes the world it ends in. Both sides install ActionLog::localClock with a
 * lambda that points at their own object, so each has to clear it again before that object goes.
 */
#include "scenes/replay.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <system_error>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/resources/resource_store.h"
#include "platform/services/analytics.h"
#include "platform/services/application.h"
#include "platform/store/preference_store.h"
#include "scenes/scenario_runner.h"
#include "session/action_log.h"

namespace zs {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "usage: zooswap replay [--window | --verify] FILE.zsrec\n";
// Wrong arguments also end in kReplayUnusable. A nonzero code from the window is passed on
// unchanged instead of being mapped to one of these.
constexpr int kReplayOk = 0, kReplayDiffers = 1, kReplayUnusable = 2;

std::tm localNow() {
    std::time_t t = std::time(nullptr);
    std::tm now{};
    // localtime_r fills the caller's own struct, where localtime would return a buffer shared by
    // the whole process.
    localtime_r(&t, &now);
    return now;
}

// The inverse of ActionLog::formatTime; a zero time for text that is not one.
std::tm parseClock(const std::string& text) {
    std::tm t{};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // All six numbers must be read, or the zero time is kept whole. "2024-03-05 07:08:09" gives
    // tm_year 124 and tm_mon 2, since std::tm counts years from 1900 and months from 0.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6) {
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
    }
    return t;
}

// Gives fixed-width text such as 20240305-070809, so recordings named with it sort by time when
// sorted by name.
std::string stamp(const std::tm& t) {
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &t);
    return buf;
}

// Puts the engine and the process-wide services in the state of a fresh
// process, as the recorded game found them.
void freshWorld(const RecordingHeader& h) {
    // The order matters at Application: the recorded platform is set after its reset, so that the
    // reset cannot undo it.
    Engine::get().reset();
    Time::setTimeScale(1);
    ResourceStore::shared().clearOverrides();
    Audio::setBackend(nullptr);
    Analytics::takeEvents();
    Input::reset();
    Application::reset();
    Application::setPlatform(h.platform);
    Screen::reset();
}

// Returns the first reason the recording cannot be played, or nullopt when it can. It runs before
// any world is set up, so a refused recording leaves the current one as it was.
std::optional<RecordingError> unplayable(const RecordingHeader& h) {
    if (!Engine::hasScene(h.firstScene))
        return RecordingError{RecordingFault::Damaged, "the recording starts in the scene \"" +
                                                           h.firstScene +
                                                           "\", which this game does not have"};
    if (h.designWidth != int(Screen::kDesignWidth) || h.designHeight != int(Screen::kDesignHeight))
        return RecordingError{RecordingFault::OtherVersion,
                              "recorded on a design screen of " + std::to_string(h.designWidth) +
                                  " x " + std::to_string(h.designHeight) +
                                  " pixels; the game's is 480 x 800"};
    // The saved data is tried on a throwaway store first. Playback::start later loads the same
    // text without looking at the result and relies on this check.
    PreferenceStore scratch;
    std::string fault;
    if (!scratch.setContent(h.prefs, &fault))
        return RecordingError{RecordingFault::Damaged, "the saved data it starts from: " + fault};
    return std::nullopt;
}

// Gives the game a recording's frames: its saved data and platform at the
// start, then each frame's input, and the local times of its pauses.
class Playback {
public:
    // Keeps a reference, so the recording must outlive the playback. The callback holds `this`, so
    // a Playback must also stay where it was constructed.
    explicit Playback(const Recording& recording) : recording_(recording), input_(recording) {
        input_.onPause = [this](const RecordedEvent& e) {
            // The recorder fills in the clock for a pause but not for a resume, so a resume keeps
            // the time of the last pause.
            if (e.on) clock_ = parseClock(e.clock);
        };
    }
    ~Playback() { ActionLog::localClock = nullptr; }

    // Call once the runtime exists and before the first frame, so that the first frame already
    // sees the recorded saved data and platform.
    void start(Runtime& runtime) {
        runtime.prefs().setContent(recording_.header.prefs);
        Application::setPlatform(recording_.header.platform);
        ActionLog::localClock = [this] { return clock_; };
    }
    // False means the recording has no further frame to play; the headless loop stops on it.
    bool beforeFrame(uint64_t frame, Runtime& runtime) {
        return input_.beforeFrame(frame, runtime);
    }

private:
    const Recording& recording_;
    InputPlayback input_;
    std::tm clock_{};
};

// A recording shown in the window: the window's own input is ignored.
class WindowReplay : public FrameHooks {
public:
    explicit WindowReplay(const Recording& recording) : playback_(recording) {}
    bool liveInput() const override { return false; }
    void started(Runtime& runtime, int, int) override { playback_.start(runtime); }
    bool beforeFrame(uint64_t frame, Runtime& runtime) override {
        return playback_.beforeFrame(frame, runtime);
    }
    // The dump is taken here, while the world still stands, and kept in `result` for the command
    // to read after the window has returned. The label "end" matches the recorder's, as the label
    // is passed into the dump that gets hashed.
    void ended(uint64_t frames) override {
        result.state = dumpWorld("end", long(frames));
        result.hash = stateHash(stateText(result.state));
        result.frames = frames;
    }
    ReplayResult result;

private:
    Playback playback_;
};

// The top-level fields whose values differ, for a verify that fails.
std::string differingFields(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    std::string out;
    // Finds fields missing from b or different in it. contains() comes first because operator[] on
    // a const object must not be given an absent key.
    for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key()) || b[it.key()] != it.value())
            out += (out.empty() ? "" : ", ") + it.key();
    // Adds just the fields that b alone has, so no name is listed twice. With a = {x:1, y:2} and b
    // = {x:1, y:3, z:4} the result is "y, z".
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key())) out += (out.empty() ? "" : ", ") + it.key();
    return out.empty() ? "none (the same values, written otherwise)" : out;
}

}  // namespace

// ---- recording ----

GameRecorder::~GameRecorder() {
    // Covers a recorder destroyed while still recording: the clock lambda reads pauseClock_ and
    // must not outlive it. A recorder that never opened its file leaves the clock alone.
    if (writer_.isOpen()) ActionLog::localClock = nullptr;
}

// Each early return leaves the writer closed, and the game then runs unrecorded.
void GameRecorder::started(Runtime& runtime, int windowWidth, int windowHeight) {
    fs::path file;
    std::optional<fs::path> crashFile;
    std::tm now = localNow();
    fs::path folder;
    // A file named by the caller skips the setting, the folder, the crash name and the pruning.
    if (file_) {
        file = *file_;
    } else {
        PreferenceStore& prefs = runtime.prefs();
        if (!runtime.dataDir() || prefs.saveBlockedByOtherCopy()) return;
        if (prefs.getInt(kKeepRecordingsKey, 1) == 0) return;
        folder = fs::path(*runtime.dataDir()) / "recordings";
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            Log::info("recording: cannot make " + folder.string() + " (" + ec.message() +
                      "); this game is not recorded");
            return;
        }
        std::string name = stamp(now);
        // A second game started within the same second gets "-2" after its stamp, a third "-3".
        // The error_code overload makes exists() return false on failure, which ends the loop
        // instead of throwing.
        for (int n = 2; fs::exists(folder / ("game-" + name + ".zsrec"), ec); ++n)
            name = stamp(now) + "-" + std::to_string(n);
        file = folder / ("game-" + name + ".zsrec");
        crashFile = folder / ("crash-" + name + ".zsrec");
    }
    const RuntimeOptions& options = runtime.options();
    RecordingHeader h;
    h.seed = options.seed;
    h.platform = Application::platform();
    h.firstScene = options.firstScene;
    // The saved data is copied before the first frame, so the replay starts from what the game
    // started from and not from what it saved later.
    h.prefs = runtime.prefs().content();
    h.designWidth = int(Screen::kDesignWidth);
    h.designHeight = int(Screen::kDesignHeight);
    h.windowWidth = windowWidth;
    h.windowHeight = windowHeight;
    h.started = ActionLog::formatTime(now);
    if (!writer_.open(file, h)) return;
    // Pruning comes after the file is opened, so the new recording counts among those kept. Games
    // and crashes are pruned separately, and neither pushes the other out.
    if (crashFile) {
        writer_.setCrashName(*crashFile);
        pruneRecordings(folder, "game-", kKeptRecordings);
        pruneRecordings(folder, "crash-", kKeptRecordings);
    }
    Log::debug("recording: this game is recorded in " + file.string());
    // The pause report's local time is written down with the pause, so a
    // replay reports the same.
    ActionLog::localClock = [this] { return pauseClock_; };
}

void GameRecorder::focusChanged(uint64_t frame, bool focused) {
    RecordedEvent e;
    e.frame = frame;
    e.kind = RecordedEvent::Kind::Focus;
    e.on = focused;
    writer_.add(e);
}

void GameRecorder::applicationPause(uint64_t frame, bool paused) {
    if (!writer_.isOpen()) return;
    RecordedEvent e;
    e.frame = frame;
    e.kind = RecordedEvent::Kind::Pause;
    e.on = paused;
    if (paused) {
        // The time is taken once and used twice: pauseClock_ answers the live pause report, and
        // the same time as text goes into the event for the replay.
        pauseClock_ = localNow();
        e.clock = ActionLog::formatTime(pauseClock_);
    }
    writer_.add(e);
}

bool GameRecorder::beforeFrame(uint64_t frame, Runtime&) {
    if (!writer_.isOpen()) return true;
    // A crash in this frame leaves it counted, so that its replay runs it.
    writer_.setFrames(frame + 1);
    capture_.capture(frame, writer_);
    return true;
}

// Closes the recording. The quit event carries the frame count, which is one past the last frame's
// index: after 10 frames, numbered 0 to 9, it is at 10. It has to be added before finish().
void GameRecorder::ended(uint64_t frames) {
    if (!writer_.isOpen()) return;
    RecordedEvent quit;
    quit.frame = frames;
    quit.kind = RecordedEvent::Kind::Quit;
    writer_.add(quit);
    writer_.finish(frames, dumpWorld("end", long(frames)));
    ActionLog::localClock = nullptr;
}

void pruneRecordings(const fs::path& folder, const std::string& prefix, size_t keep) {
    struct Entry {
        fs::file_time_type written;
        fs::path path;
    };
    std::vector<Entry> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // rfind with position 0 matches at the start of the name alone, so this is a "starts with"
        // test.
        if (name.rfind(prefix, 0) != 0 || it->path().extension() != ".zsrec") continue;
        std::error_code timeError;
        fs::file_time_type written = fs::last_write_time(it->path(), timeError);
        // A file whose time cannot be read is left out: it is neither counted nor deleted.
        if (!timeError) found.push_back({written, it->path()});
    }
    if (found.size() <= keep) return;
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return a.written != b.written ? a.written < b.written : a.path < b.path;
    });
    // Deletes from the oldest end. With 7 found and 5 to keep, i takes 0 and 1. Adding keep to i
    // avoids a subtraction of unsigned sizes.
    for (size_t i = 0; i + keep < found.size(); ++i) {
        std::error_code removeError;
        // remove() returns false without an error when the file is already gone, and that is not
        // reported.
        if (!fs::remove(found[i].path, removeError) && removeError)
            Log::info("recording: cannot delete " + found[i].path.string() + " (" +
                      removeError.message() + ")");
    }
}

// ---- replaying ----

std::variant<ReplayResult, RecordingError> replayHeadless(const Recording& recording) {
    if (auto fault = unplayable(recording.header)) return *fault;
    const RecordingHeader& h = recording.header;
    freshWorld(h);
    ReplayResult result;
    {
        // The inner block destroys the playback, then the driver, before the engine is reset
        // below; the playback's destructor also clears the clock. The result is declared outside
        // so that it survives.
        HeadlessDriver driver(
            RuntimeOptions{.persistent = false, .seed = h.seed, .firstScene = h.firstScene});
        Playback playback(recording);
        playback.start(driver.runtime());
        uint64_t frames = 0;
        // Input for a frame is delivered before that frame runs. The count goes up before the quit
        // test, so the frame that asks to quit is included, as the end state depends on it.
        while (playback.beforeFrame(frames, driver.runtime())) {
            driver.runtime().frame(Time::frameStep());
            ++frames;
            if (Application::isQuitRequested()) break;
        }
        result.state = dumpWorld("end", long(frames));
        result.hash = stateHash(stateText(result.state));
        result.frames = frames;
    }
    Engine::get().reset();
    Application::reset();
    return result;
}

int runReplayCommand(int argc, char** argv, const ReplayWindow& window) {
    bool inWindow = false, verify = false;
    std::optional<std::string> path;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--window") {
            inWindow = true;
        } else if (a == "--verify") {
            verify = true;
        } else if (!path && !a.empty() && a[0] != '-') {
            path = a;
        } else {
            std::cerr << kUsage;
            return kReplayUnusable;
        }
    }
    // The two flags exclude each other: --verify compares the result of a headless run.
    if (!path || (inWindow && verify)) {
        std::cerr << kUsage;
        return kReplayUnusable;
    }
    RecordingRead read = readRecording(*path);
    if (auto* error = std::get_if<RecordingError>(&read)) {
        std::cerr << "replay: " << *path << ": " << error->message << '\n';
        return kReplayUnusable;
    }
    const Recording& recording = std::get<Recording>(read);
    // A recording without an end state can still be played, but there is nothing to compare it
    // with, so only --verify refuses it.
    if (verify && !recording.end) {
        std::cerr << "replay: " << *path << ": no end state to check against: the game "
                  << (recording.abortFrames ? "died (" + recording.abortCause + ")"
                                            : std::string("did not end normally"))
                  << " after " << recording.frames() << " frames\n";
        return kReplayUnusable;
    }
    if (!recording.end)
        std::cerr << "replay: " << *path << ": the game "
                  << (recording.abortFrames ? "died (" + recording.abortCause + ")"
                                            : std::string("did not end normally"))
                  << "; playing its " << recording.frames() << " frames\n";

    ReplayResult result;
    if (inWindow) {
        // The window path does not go through replayHeadless, so it needs this check of its own.
        if (auto fault = unplayable(recording.header)) {
            std::cerr << "replay: " << *path << ": " << fault->message << '\n';
            return kReplayUnusable;
        }
        WindowReplay hooks(recording);
        int code = window(RuntimeOptions{.persistent = false,
                                         .seed = recording.header.seed,
                                         .firstScene = recording.header.firstScene},
                          hooks);
        if (code != 0) return code;
        result = hooks.result;
    } else {
        auto played = replayHeadless(recording);
        if (auto* error = std::get_if<RecordingError>(&played)) {
            std::cerr << "replay: " << *path << ": " << error->message << '\n';
            return kReplayUnusable;
        }
        result = std::get<ReplayResult>(played);
    }

    if (verify) {
        const RecordingEnd& end = *recording.end;
        // The hashes alone decide. The stored end state is used just to name the fields that
        // differ in the message.
        if (result.hash == end.hash) {
            std::cout << "replay: " << *path << ": the end state matches after " << result.frames
                      << " frames (hash " << result.hash << ")\n";
            return kReplayOk;
        }
        std::cerr << "replay: " << *path << ": the end state differs: recorded hash " << end.hash
                  << " after " << end.frames << " frames, replayed " << result.hash << " after "
                  << result.frames
                  << " frames; fields that differ: " << differingFields(end.state, result.state)
                  << '\n';
        return kReplayDiffers;
    }
    std::cout << stateText(result.state) << '\n' << "hash " << result.hash << '\n';
    return kReplayOk;
}

}  // namespace zs

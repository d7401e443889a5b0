// The recording file: what the writer puts down the reader gives back, every
// kind of damage and another version are refused with a message naming it,
// and a game that dies leaves its file with an abort line.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"
#include "platform/input/input.h"
#include "platform/replay/recording.h"
#include "platform/services/application.h"

namespace zs {
namespace {

namespace fs = std::filesystem;

// Owns a fresh directory for one test. The destructor removes the whole tree, so whatever a test
// needs from it must be read before the object goes out of scope.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "zs-recording-XXXXXX").string();
        // mkdtemp() writes the chosen name over the X characters, so it needs a writable buffer
        // and not a constant string.
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

// Binary mode keeps each byte as written, which matters because tests cut the text at exact
// offsets. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The header shared by the tests. The game version is not set here, yet the round trip expects
// ZOOSWAP_VERSION to come back.
RecordingHeader header() {
    RecordingHeader h;
    h.seed = 7;
    h.platform = "Linux";
    h.firstScene = "PlayScene";
    // 0.1f has no exact binary form, so comparing the preferences after a round trip also shows
    // that a float survives being written as text.
    h.prefs = {{"int", {{"FristGuidance", 4}}}, {"float", {{"LASTPOS", 0.1f}}}};
    h.designWidth = 480;
    h.designHeight = 800;
    h.windowWidth = 960;
    h.windowHeight = 800;
    h.started = "2024-05-01 10:00:00";
    return h;
}

// Fills in only the frame and the kind; the other fields keep their defaults, and callers set
// those that the kind needs.
RecordedEvent event(uint64_t frame, RecordedEvent::Kind kind) {
    RecordedEvent e;
    e.frame = frame;
    e.kind = kind;
    return e;
}

// Frames never decrease, may repeat (12 and 30 occur twice), and the quit comes last, as the
// reader demands. The truncation test searches for the lines of frames 12 and 30 and the playback
// test steps up to 30 and 31, so changing these numbers means changing those tests.
std::vector<RecordedEvent> someEvents() {
    std::vector<RecordedEvent> events;
    RecordedEvent move = event(0, RecordedEvent::Kind::Move);
    // 240.015625 is 240 + 1/64, a position that a grid of 1/64 pixel holds exactly, so it can be
    // compared without a tolerance.
    move.position = {240.015625f, 399.5f};
    events.push_back(move);
    RecordedEvent down = event(10, RecordedEvent::Kind::Down);
    down.position = {100, 200};
    events.push_back(down);
    RecordedEvent up = event(12, RecordedEvent::Kind::Up);
    up.position = {150.25f, 200};
    events.push_back(up);
    RecordedEvent key = event(12, RecordedEvent::Kind::Key);
    key.key = Key::Previous;
    events.push_back(key);
    // The flag keeps its default, false, which stands for losing the focus: playback expects the
    // application to be unfocused after this event.
    RecordedEvent focus = event(30, RecordedEvent::Kind::Focus);
    events.push_back(focus);
    RecordedEvent pause = event(30, RecordedEvent::Kind::Pause);
    pause.on = true;
    pause.clock = "2024-05-01 10:00:02";
    events.push_back(pause);
    // Also a Pause event, but with the flag left false it means resume, and it has no clock text.
    RecordedEvent resume = event(31, RecordedEvent::Kind::Pause);
    events.push_back(resume);
    events.push_back(event(40, RecordedEvent::Kind::Quit));
    return events;
}

// An ordered object keeps its keys in the order they are added. The hash is taken over the text of
// the state, so a different key order would give a different hash.
nlohmann::ordered_json endState() {
    nlohmann::ordered_json state;
    state["label"] = "end";
    state["frame"] = 40;
    state["score"] = 120;
    return state;
}

// A whole recording as the writer leaves it.
std::string goodRecording(const TempDir& dir) {
    // The order is open, add, finish. The file is read while the writer still exists, so finish()
    // must already have put everything on disk.
    RecordingWriter writer;
    fs::path file = dir.path / "good.zsrec";
    EXPECT_TRUE(writer.open(file, header()));
    for (const auto& e : someEvents()) writer.add(e);
    // The frame count has to agree with the quit event at frame 40; the reader refuses an end line
    // that does not follow its quit.
    writer.finish(40, endState());
    return readFile(file);
}

std::string headerLine() {
    TempDir dir;
    std::string text = goodRecording(dir);
    // Keeps the newline, so event lines can be appended directly. The string outlives the
    // directory it was read from.
    return text.substr(0, text.find('\n') + 1);
}

TEST(RecordingTest, TheReaderGivesBackWhatTheWriterPutDown) {
    TempDir dir;
    RecordingRead read = parseRecording(goodRecording(dir));
    ASSERT_TRUE(std::holds_alternative<Recording>(read)) << std::get<RecordingError>(read).message;
    const Recording& r = std::get<Recording>(read);
    EXPECT_EQ(r.header.gameVersion, ZOOSWAP_VERSION);
    EXPECT_EQ(r.header.seed, 7u);
    EXPECT_EQ(r.header.platform, "Linux");
    EXPECT_EQ(r.header.firstScene, "PlayScene");
    EXPECT_EQ(r.header.prefs, header().prefs);
    EXPECT_EQ(r.header.windowWidth, 960);
    EXPECT_EQ(r.header.designHeight, 800);

    std::vector<RecordedEvent> want = someEvents();
    ASSERT_EQ(r.events.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.events[i].frame, want[i].frame);
        EXPECT_EQ(r.events[i].kind, want[i].kind);
        // Positions, flags and clocks are compared for all kinds, so an event written without such
        // a value must read back with the default.
        EXPECT_EQ(r.events[i].position.x, want[i].position.x);
        EXPECT_EQ(r.events[i].position.y, want[i].position.y);
        EXPECT_EQ(r.events[i].on, want[i].on);
        EXPECT_EQ(r.events[i].clock, want[i].clock);
        // The key is compared only for events that name one.
        if (want[i].kind == RecordedEvent::Kind::Key) {
            EXPECT_EQ(r.events[i].key, want[i].key);
        }
    }
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->frames, 40u);
    EXPECT_EQ(r.end->state, endState());
    EXPECT_EQ(r.end->hash, stateHash(stateText(endState())));
    // With an end line its count is used. Without one the total would be the last event's frame
    // plus one, here 41.
    EXPECT_EQ(r.frames(), 40u);
    // FNV-1a 64 of known texts.
    EXPECT_EQ(stateHash(""), "cbf29ce484222325");
    EXPECT_EQ(stateHash("a"), "af63dc4c8601ec8c");
}

::testing::AssertionResult refused(const std::string& text, RecordingFault fault,
                                   const std::string& saying) {
    RecordingRead read = parseRecording(text);
    if (std::holds_alternative<Recording>(read))
        return ::testing::AssertionFailure() << "read as a recording";
    const RecordingError& e = std::get<RecordingError>(read);
    // Both the kind of fault and a piece of the message must match. Only a piece is asked for, so
    // that a case names what matters to it; on a mismatch the actual fault and message are
    // printed.
    if (e.fault != fault || e.message.find(saying) == std::string::npos)
        return ::testing::AssertionFailure()
               << "fault " << int(e.fault) << ", message \"" << e.message << "\"";
    return ::testing::AssertionSuccess();
}

TEST(RecordingTest, DamagedRecordingsAreRefusedNamingTheDamage) {
    // The header is a valid one, so a case built on it can be refused only for what follows the
    // header.
    const std::string head = headerLine();
    // The hash has the sixteen digits the reader expects, so this line passes as an end line for
    // frame 40 and the cases using it fail on its place in the file. Compare the case with "xyz",
    // which fails on the hash itself.
    const std::string endOf40 =
        "{\"end\":{\"frames\":40,\"hash\":\"0123456789abcdef\",\"state\":{}}}\n";
    struct Case {
        std::string text;
        std::string saying;
    };
    const Case cases[] = {
        {"", "empty"},
        {"hello\n", "not a Zoo Swap recording"},
        {"{\"recording\":\"other\",\"format\":1}\n", "not a Zoo Swap recording"},
        {"\x89PNG\r\n\x1a\n", "not a Zoo Swap recording"},
        {head + "[1,\"move\",1]\n", "line 2: a \"move\" event takes 2 values"},
        {head + "[1,\"move\",\"a\",2]\n", "line 2: a pointer position"},
        {head + "[1,\"move\",1e300,2]\n", "line 2: a pointer position"},
        {head + "[5,\"down\",1,2]\n[3,\"up\",1,2]\n", "line 3: the events go back in time"},
        {head + "[-1,\"down\",1,2]\n", "line 2: an event is [frame, kind, ...]"},
        {head + "[99999999999,\"down\",1,2]\n", "beyond a day"},
        {head + "[1,\"key\",\"Escape\"]\n", "unknown key"},
        {head + "[1,\"jump\"]\n", "unknown event \"jump\""},
        {head + "[1,\"pause\",1]\n", "pause is true or false"},
        {head + "[1,\"move\",1,2]\n{\"score\":3}\n", "line 3: neither an event nor the end"},
        {head + "[1,\"move\",1,2\n", "line 2: not JSON"},
        {head + "[40,\"quit\"]\n[41,\"move\",1,2]\n", "an event after the quit"},
        {head + "[39,\"quit\"]\n" + endOf40, "the end does not follow a quit"},
        {head + "[40,\"quit\"]\n{\"end\":{\"frames\":40,\"hash\":\"xyz\",\"state\":{}}}\n",
         "the end is {frames, hash, state}"},
        {head + "[40,\"quit\"]\n" + endOf40 + "[41,\"move\",1,2]\n", "more after"},
        {head + head, "line 2: neither an event nor the end"},
        {"{\"recording\":\"zooswap\",\"format\":1,\"game_version\":\"" ZOOSWAP_VERSION
         "\",\"platform\":\"Linux\"}\n",
         "the header has no \"seed\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(refused(c.text, RecordingFault::Damaged, c.saying));
    }
}

TEST(RecordingTest, RecordingsOfAnotherFormatOrGameVersionAreRefused) {
    const std::string head = headerLine();
    // Changes one field of a valid header and adds a quit without an end. That body alone would be
    // refused as truncated, so getting OtherVersion shows that the version is judged before the
    // events.
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string h = head;
        size_t at = h.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return h.replace(at, from.size(), to) + "[40,\"quit\"]\n";
    };
    EXPECT_TRUE(refused(edited("\"format\":1", "\"format\":2"), RecordingFault::OtherVersion,
                        "recorded in format 2; this game reads format 1 only"));
    EXPECT_TRUE(
        refused(edited("\"game_version\":\"" ZOOSWAP_VERSION "\"", "\"game_version\":\"0.0.9\""),
                RecordingFault::OtherVersion,
                "recorded by Zoo Swap 0.0.9; this is Zoo Swap " ZOOSWAP_VERSION));
    // The version is read first: a later format may have other fields.
    EXPECT_TRUE(refused("{\"recording\":\"zooswap\",\"format\":3,\"frames\":[]}\n",
                        RecordingFault::OtherVersion, "format 3"));
    // Even the first line alone, cut short, says so.
    EXPECT_TRUE(refused("{\"recording\":\"zooswap\",\"format\":3}", RecordingFault::OtherVersion,
                        "format 3"));
}

TEST(RecordingTest, TruncatedRecordingsAreRefusedUnlessCutBetweenEvents) {
    TempDir dir;
    const std::string text = goodRecording(dir);
    // The text ends in a newline at size - 1. Searching back from size - 2 skips it and finds the
    // newline before the last line, and one past that is where the end line starts.
    const size_t endLine = text.rfind('\n', text.size() - 2) + 1;
    // Inside the end line, inside an event line, inside the header.
    for (size_t cut : {text.size() - 1, endLine + 10, text.find("[12,") + 3, size_t(20)}) {
        SCOPED_TRACE(cut);
        // The cut at size - 1 removes nothing but the last newline. The JSON is still whole, but a
        // line without its newline counts as unfinished.
        EXPECT_TRUE(refused(text.substr(0, cut), RecordingFault::Damaged, "truncated"));
    }
    // Right after the quit: a quit always has its end written after it.
    EXPECT_TRUE(refused(text.substr(0, endLine), RecordingFault::Damaged, "truncated"));
    // Between two events, as a game killed without warning leaves it: the
    // events so far play, up to the frame after the last.
    RecordingRead read = parseRecording(text.substr(0, text.find("[30,")));
    ASSERT_TRUE(std::holds_alternative<Recording>(read)) << std::get<RecordingError>(read).message;
    const Recording& r = std::get<Recording>(read);
    EXPECT_FALSE(r.end.has_value());
    // The events before frame 30 are move 0, down 10, up 12 and key 12. The last one is at frame
    // 12, so 13 frames are played.
    EXPECT_EQ(r.events.size(), 4u);
    EXPECT_EQ(r.frames(), 13u);
}

TEST(RecordingTest, UnreadableFilesAreSaidToBe) {
    TempDir dir;
    // One path does not exist and the other is a directory. Both must be reported as unreadable,
    // not as damaged, with the path in the message.
    for (const fs::path& p : {dir.path / "absent.zsrec", dir.path}) {
        RecordingRead read = readRecording(p);
        ASSERT_TRUE(std::holds_alternative<RecordingError>(read));
        EXPECT_EQ(std::get<RecordingError>(read).fault, RecordingFault::Unreadable);
        EXPECT_NE(std::get<RecordingError>(read).message.find(p.string()), std::string::npos);
    }
    // A writer that cannot create its file records nothing, after a log line.
    RecordingWriter writer;
    // The folder in between does not exist and open() does not create it, so it returns false and
    // the writer stays closed.
    EXPECT_FALSE(writer.open(dir.path / "no" / "such" / "folder.zsrec", header()));
    EXPECT_FALSE(writer.isOpen());
}

// What a frame sees of the input: the pointer and the keys.
struct FrameInput {
    float x, y;
    bool down, held, up;
    std::vector<bool> keys;
    // Compares each field exactly, floats included, so playback has to restore the very same
    // pointer values and not just close ones.
    bool operator==(const FrameInput&) const = default;
};

// Reads the shared input state, so it must be called after the frame's input has been set and
// before Input::endFrame() moves on.
FrameInput seen() {
    FrameInput f{Input::mousePosition().x, Input::mousePosition().y,   Input::getMouseButtonDown(0),
                 Input::getMouseButton(0), Input::getMouseButtonUp(0), {}};
    // Asks for every key code, so a key that appears without being recorded fails the comparison
    // just like one that is missing.
    for (int k = 0; k < kKeyCount; ++k) f.keys.push_back(Input::getKeyDown(Key(k)));
    return f;
}

// Frames of input as the window hands them over, captured, then played back:
// every frame sees the same pointer and keys, with the pointer at 1/64 pixel.
TEST(RecordingTest, PlaybackGivesEachFrameTheInputItWasRecordedWith) {
    TempDir dir;
    struct Given {
        float x, y;
        bool pressed;
        std::vector<Key> keys;
    };
    // The pressed flag is a state, and the down and up edges come from its changes between frames.
    // The list holds frames where nothing changes, a press held for three frames, a press of a
    // single frame, several keys in one frame, and a pointer outside the window.
    const std::vector<Given> given = {
        {10.3f, 20.7f, false, {}},
        {10.3f, 20.7f, false, {}},
        {55.5f, 60.01f, true, {}},
        {56, 61, true, {Key::Left, Key::Enter}},
        {56, 61, true, {}},
        {70, 61, false, {Key::Back}},
        {70, 61, false, {}},
        {70, 61, true, {}},
        {70, 61, false, {Key::Previous}},
        {-3.2f, 900, false, {}},
    };
    fs::path file = dir.path / "input.zsrec";
    std::vector<FrameInput> recorded;
    {
        // Input is shared by the whole process, so both passes start from a reset to see the same
        // edges in their first frame.
        Input::reset();
        RecordingWriter writer;
        ASSERT_TRUE(writer.open(file, header()));
        InputCapture capture;
        for (size_t f = 0; f < given.size(); ++f) {
            Input::setPointer({given[f].x, given[f].y}, given[f].pressed);
            for (Key k : given[f].keys) Input::pressKey(k);
            // Capturing comes before seen() because it also rounds the live pointer: 10.3 * 64 =
            // 659.2 becomes 659 / 64 = 10.296875. Were the frame to read the pointer first, the
            // recorded run would see a value that playback cannot give back.
            capture.capture(f, writer);
            recorded.push_back(seen());
            Input::endFrame();
        }
        // The quit is set at frame 10, one past the last frame captured, and finish() gets the
        // same number.
        writer.add(event(given.size(), RecordedEvent::Kind::Quit));
        writer.finish(given.size(), endState());
    }
    EXPECT_EQ(recorded[0].x, 10.296875f) << "rounded to 1/64 before the frame sees it";
    EXPECT_EQ(recorded[0].y, 20.703125f);

    RecordingRead read = readRecording(file);
    ASSERT_TRUE(std::holds_alternative<Recording>(read)) << std::get<RecordingError>(read).message;
    const Recording& r = std::get<Recording>(read);
    // Clears what the recording pass left in the engine and the input, so that what playback shows
    // comes from the file alone.
    Engine::get().reset();
    Input::reset();
    Runtime runtime(RuntimeOptions{.persistent = false});
    InputPlayback playback(r);
    for (size_t f = 0; f < given.size(); ++f) {
        SCOPED_TRACE(f);
        // Mirrors the recording loop: beforeFrame() feeds in the frame's events, then the input is
        // read, then the frame ends. Skipping endFrame() would carry edges over into the next
        // frame.
        ASSERT_TRUE(playback.beforeFrame(f, runtime));
        EXPECT_EQ(seen(), recorded[f]);
        Input::endFrame();
    }
    EXPECT_FALSE(playback.beforeFrame(given.size(), runtime)) << "the quit ends the replay";
}

// Focus and pause reach the game between frames, in their order, with the
// local time of a pause handed over first.
TEST(RecordingTest, PlaybackDeliversFocusAndPauseBeforeTheirFrame) {
    TempDir dir;
    RecordingRead read = parseRecording(goodRecording(dir));
    ASSERT_TRUE(std::holds_alternative<Recording>(read));
    // Refers into the parse result, which therefore has to stay alive as long as the playback is
    // used.
    const Recording& r = std::get<Recording>(read);
    Engine::get().reset();
    Application::reset();
    Runtime runtime(RuntimeOptions{.persistent = false});
    InputPlayback playback(r);
    std::vector<std::string> heard;
    // Notes the frame, the direction and the clock text of each pause event, so order and content
    // can be checked in one comparison.
    playback.onPause = [&](const RecordedEvent& e) {
        heard.push_back(std::to_string(e.frame) + (e.on ? " pause " : " resume ") + e.clock);
    };
    // Frames are stepped one by one. Frames 0 to 29 hold only pointer and key events, so the focus
    // must be untouched and the callback silent.
    for (uint64_t f = 0; f < 30; ++f) ASSERT_TRUE(playback.beforeFrame(f, runtime));
    EXPECT_TRUE(Application::isFocused());
    EXPECT_TRUE(heard.empty());
    // Frame 30 holds both the loss of focus and the pause, and a single call applies the two.
    ASSERT_TRUE(playback.beforeFrame(30, runtime));
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(Application::isPaused());
    ASSERT_TRUE(playback.beforeFrame(31, runtime));
    EXPECT_FALSE(Application::isPaused());
    // The resume has no clock, so its entry ends in the space.
    EXPECT_EQ(heard, (std::vector<std::string>{"30 pause 2024-05-01 10:00:02", "31 resume "}));
    // The replay took the focus away and no event gave it back; without this reset later tests
    // would start unfocused.
    Application::reset();
}

// A game that dies leaves its recording: every line written so far, then an
// abort line with the frames it had begun and why, under its crash name.
TEST(RecordingTest, AGameThatDiesLeavesItsRecordingWithAnAbortLine) {
    struct Death {
        const char* name;
        void (*die)();
        const char* cause;
    };
    // An exception that leaves a thread's function ends in std::terminate(), which aborts by
    // default, hence SIGABRT for the second case. It is thrown on its own thread because the test
    // framework would catch one thrown in the test body.
    const Death deaths[] = {
        {"assertion", [] { std::abort(); }, "signal SIGABRT"},
        {"unhandled exception",
         [] { std::thread([] { throw std::runtime_error("lost"); }).join(); }, "signal SIGABRT"},
        {"crash", [] { raise(SIGSEGV); }, "signal SIGSEGV"},
    };
    for (const Death& d : deaths) {
        SCOPED_TRACE(d.name);
        TempDir dir;
        fs::path file = dir.path / "game-1.zsrec", crashFile = dir.path / "crash-1.zsrec";
        // The death happens in a child process, so the test itself survives to look at the file
        // left behind.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child's report of its death is not this test's output.
            std::freopen("/dev/null", "w", stderr);
            RecordingWriter writer;
            // The child leaves through _exit() and never returns from the test. A normal return
            // would run the directory's destructor and delete the files the parent is about to
            // read.
            if (!writer.open(file, header())) _exit(3);
            writer.setCrashName(crashFile);
            std::vector<RecordedEvent> events = someEvents();
            // Stops before the last event, the quit, since a game that dies does not get to quit.
            for (size_t i = 0; i + 1 < events.size(); ++i) writer.add(events[i]);
            // The last event written is at frame 31, which alone would give 32 frames. Reading
            // back 35 proves that the count came from the abort line.
            writer.setFrames(35);
            d.die();
            // Reached only if the call above returns; the parent then sees exit status 0 and
            // reports that the child did not die.
            _exit(0);
        }
        int status = 0;
        // Waiting comes first, so the child has finished with the file before the parent looks for
        // it.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child died";
        // The recording is found under the crash name and no longer under its first name, so it
        // was moved and not copied.
        EXPECT_FALSE(fs::exists(file));
        RecordingRead read = readRecording(crashFile);
        ASSERT_TRUE(std::holds_alternative<Recording>(read))
            << std::get<RecordingError>(read).message;
        const Recording& r = std::get<Recording>(read);
        EXPECT_EQ(r.events.size(), someEvents().size() - 1);
        EXPECT_FALSE(r.end.has_value());
        ASSERT_TRUE(r.abortFrames.has_value());
        EXPECT_EQ(*r.abortFrames, 35u);
        EXPECT_EQ(r.frames(), 35u);
        EXPECT_EQ(r.abortCause, d.cause);
    }
}

}  // namespace
}  // namespace zs

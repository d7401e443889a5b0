// A game recorded through the recorder's hooks, driven frame by frame as the
// window drives them, replays headless to the very end state it recorded;
// `zooswap replay` prints it, and --verify tells a matching recording from a
// changed, damaged or foreign one. The kept recordings stay at five.

#include "scenes/replay.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "board/piece_spawner.h"
#include "board/records.h"
#include "items/item_button.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/services/analytics.h"
#include "platform/services/application.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "play/move_finder.h"
#include "play/turn_controller.h"
#include "scenes/scenario_runner.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "zs-replay-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The game in play as the window runs it: input set before each frame, the
// recorder's hooks called where the window calls them.
class WindowLikeGame {
public:
    WindowLikeGame(GameRecorder& recorder, std::optional<std::string> dataDir = std::nullopt)
        : recorder_(recorder) {
        Engine::get().reset();
        Application::reset();
        Application::setPlatform(Application::kLinux);
        Audio::setBackend(nullptr);
        Analytics::takeEvents();
        driver_.emplace(RuntimeOptions{.dataDir = dataDir,
                                       .persistent = dataDir.has_value(),
                                       .seed = 11,
                                       .firstScene = "PlayScene"});
        runtime().prefs().setInt(kTutorialProgressKey, 4);
        recorder_.started(runtime(), 480, 800);
    }
    ~WindowLikeGame() {
        driver_.reset();
        Engine::get().reset();
        Application::reset();
    }

    Runtime& runtime() { return driver_->runtime(); }
    uint64_t frames() const { return frame_; }

    void frame(Vec2 pointer, bool pressed, std::optional<Key> key = std::nullopt) {
        pointer_ = pointer;
        Input::setPointer(pointer, pressed);
        if (key) Input::pressKey(*key);
        recorder_.beforeFrame(frame_, runtime());
        runtime().frame(Time::frameStep());
        ++frame_;
    }
    void wait(int n) {
        for (int i = 0; i < n; ++i) frame(pointer_, false);
    }
    void drag(Vec2 from, Vec2 to) {
        frame(from, true);
        for (int i = 1; i <= 4; ++i) frame(from + (to - from) * (i / 4.0f), true);
        frame(to, false);
    }
    void applicationPause(bool paused) {
        recorder_.applicationPause(frame_, paused);
        Application::setPaused(paused);
        runtime().applicationPause(paused);
    }
    void end() { recorder_.ended(frame_); }

    static Vec2 slot(Vec2 s) {
        Vec3 world =
            PieceSpawner::instance->pieceParent->transform().transformPoint(Vec3(s.x, s.y, 0));
        return Camera::main()->worldToScreenPoint(world).xy();
    }
    static Vec2 centreOf(const char* name) {
        Rect r = Engine::get().find(name)->getComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

private:
    GameRecorder& recorder_;
    std::optional<HeadlessDriver> driver_;
    uint64_t frame_ = 0;
    Vec2 pointer_{240, 400};
};

// A few minutes' worth of what a player does, in seconds of frames: swaps
// the move finder offers, the back key twice (pause and resume), the
// application sent to the background and back, the hammer dragged onto a piece.
void play(WindowLikeGame& game) {
    game.wait(240);
    ASSERT_EQ(session().playState, PlayState::Playing) << "play is open after four seconds";
    for (int move = 0; move < 3; ++move) {
        MoveFinder* finder = MoveFinder::instance.get();
        ASSERT_TRUE(finder && finder->findMove());
        game.drag(WindowLikeGame::slot(finder->moveSlots[0]),
                  WindowLikeGame::slot(finder->moveSlots[1]));
        game.wait(120);
    }
    game.frame({240, 400}, false, Key::Back);
    game.wait(30);
    game.frame({240, 400}, false, Key::Back);
    game.wait(30);
    game.applicationPause(true);
    game.wait(20);
    game.applicationPause(false);
    game.wait(30);
    game.drag(WindowLikeGame::centreOf("Item1"), WindowLikeGame::slot({3, 4}));
    game.wait(90);
}

class ReplayTest : public ::testing::Test {
protected:
    void TearDown() override {
        Engine::get().reset();
        Application::reset();
    }
    // Plays and records the game to `file`; returns the hammer's count after.
    std::string record(const fs::path& file) {
        GameRecorder recorder(file);
        WindowLikeGame game(recorder);
        EXPECT_TRUE(recorder.recording());
        play(game);
        std::string hammers =
            game.runtime().prefs().getString(ItemButton::keyOf(ItemButton::Hammer));
        game.end();
        return hammers;
    }

    Recording parsed(const fs::path& file) {
        RecordingRead read = readRecording(file);
        if (auto* e = std::get_if<RecordingError>(&read)) ADD_FAILURE() << e->message;
        return std::holds_alternative<Recording>(read) ? std::get<Recording>(read) : Recording{};
    }

    struct Command {
        int code;
        std::string out, err;
    };
    Command replay(std::vector<std::string> args) {
        args.insert(args.begin(), "replay");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code =
            runReplayCommand(int(argv.size()), argv.data(), [](const RuntimeOptions&, FrameHooks&) {
                ADD_FAILURE() << "no window in this test";
                return 1;
            });
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        return {code, out, err};
    }

    TempDir dir;
};

TEST_F(ReplayTest, ARecordedGameReplaysToTheEndStateItRecorded) {
    fs::path file = dir.path / "game.zsrec";
    EXPECT_EQ(record(file), "4") << "the hammer was used";
    Recording r = parsed(file);
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.header.seed, 11u);
    EXPECT_EQ(r.header.firstScene, "PlayScene");
    EXPECT_EQ(r.header.prefs["int"][kTutorialProgressKey], 4);
    const nlohmann::ordered_json& state = r.end->state;
    EXPECT_EQ(state["scene"], "PlayScene");
    EXPECT_EQ(state["state"], "PLAYING");
    EXPECT_GT(state["score"].get<int>(), 0) << "the swaps made lines";
    // The background report carries the pause's local time, from the file.
    std::string background;
    for (auto& e : state["events"])
        if (e["name"] == "GameBackground") background = e["data"].dump();
    const RecordedEvent* pause = nullptr;
    for (auto& e : r.events)
        if (e.kind == RecordedEvent::Kind::Pause && e.on) pause = &e;
    ASSERT_TRUE(pause);
    EXPECT_NE(background.find(pause->clock), std::string::npos) << background;

    auto played = replayHeadless(r);
    ASSERT_TRUE(std::holds_alternative<ReplayResult>(played))
        << std::get<RecordingError>(played).message;
    const ReplayResult& result = std::get<ReplayResult>(played);
    EXPECT_EQ(result.frames, r.end->frames);
    EXPECT_EQ(result.state, state);
    EXPECT_EQ(result.hash, r.end->hash);

    // The command prints the same state and its hash, and verify agrees.
    Command printed = replay({file.string()});
    EXPECT_EQ(printed.code, 0) << printed.err;
    EXPECT_EQ(printed.out, stateText(state) + "\nhash " + r.end->hash + "\n");
    Command verified = replay({"--verify", file.string()});
    EXPECT_EQ(verified.code, 0) << verified.err;
    EXPECT_NE(verified.out.find("matches"), std::string::npos) << verified.out;

    // The replay's background report takes its time from the file, not the clock.
    // (The header's start time can read the same second, so the pause line is
    // found by its kind.)
    std::string text = readFile(file);
    size_t pauseLine = text.find("\"pause\",true,\"" + pause->clock);
    ASSERT_NE(pauseLine, std::string::npos) << text;
    text.replace(text.find(pause->clock, pauseLine), pause->clock.size(), "2001-02-03 04:05:06");
    RecordingRead edited = parseRecording(text);
    ASSERT_TRUE(std::holds_alternative<Recording>(edited));
    auto again = replayHeadless(std::get<Recording>(edited));
    ASSERT_TRUE(std::holds_alternative<ReplayResult>(again));
    EXPECT_NE(std::get<ReplayResult>(again).state["events"].dump().find("2001-02-03 04:05:06"),
              std::string::npos);
}

// Verify: 0 for the recording as made, 1 when a replay of it ends elsewhere,
// 2 when there is nothing to check or nothing to play.
TEST_F(ReplayTest, VerifyTellsAChangedDamagedOrForeignRecording) {
    fs::path file = dir.path / "game.zsrec";
    record(file);
    const std::string text = readFile(file);
    auto variant = [&](const std::string& name, const std::string& from, const std::string& to) {
        std::string t = text;
        size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        fs::path p = dir.path / name;
        writeFile(p, t);
        return p.string();
    };
    const size_t endLine = text.rfind("{\"end\"");
    const size_t quitLine = text.rfind('\n', endLine - 2) + 1;
    struct Case {
        std::string file;
        int code;
        std::string saying;
    };
    const Case cases[] = {
        {file.string(), 0, "matches"},
        // Another seed: another board, another game.
        {variant("seed.zsrec", "\"seed\":11", "\"seed\":12"), 1, "the end state differs"},
        // No back key: the game never pauses.
        {variant("key.zsrec", "\"key\",\"Back\"]", "\"key\",\"Left\"]"), 1, "fields that differ"},
        {variant("version.zsrec", "\"game_version\":\"" ZOOSWAP_VERSION "\"",
                 "\"game_version\":\"0.0.1\""),
         2, "recorded by Zoo Swap 0.0.1"},
        {variant("scene.zsrec", "\"first_scene\":\"PlayScene\"", "\"first_scene\":\"NoScene\""), 2,
         "does not have"},
        {variant("damaged.zsrec", "\"quit\"]", "\"quit\""), 2, "not JSON"},
        {variant("truncated.zsrec", text.substr(endLine), text.substr(endLine, 100)), 2,
         "truncated"},
        {variant("unended.zsrec", text.substr(quitLine), ""), 2, "no end state"},
        {(dir.path / "absent.zsrec").string(), 2, "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Command v = replay({"--verify", c.file});
        EXPECT_EQ(v.code, c.code) << v.out << v.err;
        EXPECT_NE((v.out + v.err).find(c.saying), std::string::npos) << v.out << v.err;
    }
    // Played without verify, a recording without its end still plays.
    Command unended = replay({(dir.path / "unended.zsrec").string()});
    EXPECT_EQ(unended.code, 0) << unended.err;
    EXPECT_NE(unended.out.find("\nhash "), std::string::npos);
    EXPECT_NE(unended.err.find("did not end normally"), std::string::npos) << unended.err;
    const std::vector<std::vector<std::string>> misuses = {
        {}, {"--window", "--verify", file.string()}, {"--fast", file.string()}};
    for (const auto& args : misuses) {
        Command bad = replay(args);
        EXPECT_EQ(bad.code, 2);
        EXPECT_NE(bad.err.find("usage:"), std::string::npos);
    }
}

// Without a file named, the game goes to the data folder's recordings/,
// which keeps the newest five (crash files apart), unless switched off.
TEST_F(ReplayTest, TheDataFolderKeepsTheLastFiveGamesUnlessSwitchedOff) {
    fs::path folder = dir.path / "recordings";
    fs::create_directories(folder);
    auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 6; ++i) {
        fs::path old = folder / ("game-2020010" + std::to_string(i) + "-120000.zsrec");
        writeFile(old, "old\n");
        fs::last_write_time(old, now - std::chrono::hours(100 - i));
    }
    writeFile(folder / "crash-20200101-120000.zsrec", "crash\n");
    writeFile(folder / "notes.txt", "mine\n");
    {
        GameRecorder recorder;
        WindowLikeGame game(recorder, dir.path.string());
        ASSERT_TRUE(recorder.recording());
        game.wait(10);
        game.end();
    }
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 7u) << testing::PrintToString(names);
    EXPECT_EQ(names[0], "crash-20200101-120000.zsrec");
    EXPECT_EQ(names[1], "game-20200102-120000.zsrec") << "the two oldest are gone";
    EXPECT_EQ(names[4], "game-20200105-120000.zsrec");
    EXPECT_EQ(names[6], "notes.txt");
    Recording r = parsed(folder / names[5]);
    EXPECT_TRUE(r.end.has_value()) << "the new game";

    // Switched off, nothing is written.
    {
        PreferenceStore prefs(dir.path);
        prefs.setInt(kKeepRecordingsKey, 0);
    }
    GameRecorder recorder;
    WindowLikeGame game(recorder, dir.path.string());
    EXPECT_FALSE(recorder.recording());
    game.wait(10);
    game.end();
    size_t files = 0;
    for (auto& e : fs::directory_iterator(folder)) files += e.path().extension() == ".zsrec";
    EXPECT_EQ(files, 6u);
}

}  // namespace
}  // namespace zs::test

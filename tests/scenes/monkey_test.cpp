// The monkey: seeded random presses, drags, back keys, button clicks and
// application pauses in every scene of the game and both modes, with the
// save in a scratch data folder. After every event the board grids must be
// sound; after every scene the save must read back cleanly; memory faults
// are the sanitizers' to find.
//
//   ZOOSWAP_MONKEY_EVENTS   events in all (default 2000)
//   ZOOSWAP_MONKEY_SEED     the seed (default 1)
//   ZOOSWAP_MONKEY_TRACE    1: print every event
//
// A failure names the seed, the event count and the index of the event, and
// lists the events before it: the same two variables replay the run.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/headless/headless_driver.h"
#include "platform/input/input.h"
#include "platform/services/analytics.h"
#include "platform/services/application.h"
#include "platform/store/preference_store.h"
#include "scenes/monkey_glue.h"
#include "session/game_session.h"
#include "session/level_record.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

namespace fs = std::filesystem;

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::strtoull(v, nullptr, 10);
}

// The monkey's own stream (splitmix64), apart from the game's random source
// so that its choices never shift what the game draws.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % std::uint64_t(n)); }
    float between(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(next() >> 40) / float(1 << 24);
    }

private:
    std::uint64_t state_;
};

struct TempDir {
    fs::path path;
    // On tmpfs when there is one: the game saves up to once a frame, and
    // each save syncs.
    TempDir() {
        fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "zs-monkey-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

class Monkey {
public:
    Monkey(std::uint64_t seed, int events, fs::path dataDir)
        : seed_(seed), events_(events), dataDir_(std::move(dataDir)), dice_(seed) {}

    // Runs every scene in both modes, the events shared out by the scenes'
    // weights; false (after a failure naming the event) at the first fault.
    bool run() {
        int weights = 0;
        for (const auto& s : monkey::scenes()) weights += 2 * s.weight;
        int given = 0, weightSoFar = 0;
        for (const auto& s : monkey::scenes())
            for (Mode mode : {Mode::Classic, Mode::Level}) {
                if (failed_) return false;
                weightSoFar += s.weight;
                const int upTo = static_cast<int>(std::int64_t(events_) * weightSoFar / weights);
                playScene(s.name, mode, upTo - given);
                given = upTo;
                if (!failed_) checkSave();
            }
        return !failed_;
    }

private:
    void resetWorld(Mode mode) {
        Engine::get().reset();
        Time::setTimeScale(1);
        Audio::setBackend(std::make_shared<HeadlessAudio>());
        Analytics::takeEvents();
        Application::reset();
        auto record = std::make_shared<LevelRecord>();
        record->level = 1 + dice_.below(100);
        record->name = std::to_string(record->level);
        session().mode = mode;
        session().chosenLevel = record;
    }

    void playScene(const std::string& scene, Mode mode, int events) {
        where_ = scene + (mode == Mode::Level ? ", level mode" : ", classic mode");
        resetWorld(mode);
        driver_.emplace(RuntimeOptions{.dataDir = dataDir_.string(),
                                       .persistent = true,
                                       .seed = dice_.next(),
                                       .firstScene = scene});
        driver_->frames(2);
        for (int i = 0; i < events && !failed_; ++i, ++index_) {
            oneEvent();
            if (auto faults = gridFaults(); !faults.empty()) fail("grid fault: " + faults[0]);
        }
        if (paused_) driver_->applicationPause(false);
        paused_ = false;
        driver_.reset();  // saves, as a quit does
        Engine::get().reset();
    }

    void oneEvent() {
        const int roll = dice_.below(100);
        if (roll < 30 && monkey::hasBoard()) {
            drag();
        } else if (roll < 45) {
            pointer();
        } else if (roll < 60) {
            click();
        } else if (roll < 65) {
            note("back");
            driver_->back();
        } else if (roll < 69) {
            Key key = static_cast<Key>(dice_.below(kKeyCount));
            note("key " + std::to_string(int(key)));
            driver_->key(key);
        } else if (roll < 73) {
            paused_ = !paused_;
            note(paused_ ? "pause" : "resume");
            driver_->applicationPause(paused_);
            driver_->frames(1);
        } else {
            int n = 1 + dice_.below(dice_.below(4) == 0 ? 240 : 30);
            note("frames " + std::to_string(n));
            driver_->frames(n);
        }
    }

    // A drag from a slot to a neighbour, sometimes off the board or cut short.
    void drag() {
        int x = dice_.below(kBoardWidth), y = dice_.below(kBoardHeight);
        static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const int* d = kSteps[dice_.below(4)];
        Vec2 from = monkey::slotOnScreen(x, y), to = monkey::slotOnScreen(x + d[0], y + d[1]);
        note("drag " + std::to_string(x) + "," + std::to_string(y) + " by " + std::to_string(d[0]) +
             "," + std::to_string(d[1]));
        driver_->press(from);
        if (dice_.below(5) != 0) driver_->hold(to);
        driver_->release(to);
    }

    // One pointer frame anywhere on the design screen (and a little off it).
    void pointer() {
        Vec2 at{dice_.between(-20, 500), dice_.between(-20, 820)};
        const int what = dice_.below(3);
        note(std::string(what == 0   ? "press "
                         : what == 1 ? "hold "
                                     : "release ") +
             std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
        if (what == 0)
            driver_->press(at);
        else if (what == 1)
            driver_->hold(at);
        else
            driver_->release(at);
    }

    void click() {
        std::vector<std::string> names = monkey::clickableButtons();
        if (names.empty()) {
            note("no button; frame");
            driver_->frames(1);
            return;
        }
        const std::string& name = names[dice_.below(static_cast<int>(names.size()))];
        note("click " + name);
        driver_->click(name);
        driver_->frames(1);
    }

    // The save after a scene: prefs.json is a JSON object the store reads
    // without loss, and the progress it holds reads with no fault.
    void checkSave() {
        const fs::path file = dataDir_ / "prefs.json";
        if (!fs::exists(file)) return fail("no prefs.json after the scene");
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto j = nlohmann::json::parse(text.str(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("prefs.json does not parse");
        PreferenceStore store(dataDir_);
        if (store.saveStatus().someDataUnreadable)
            return fail("the saved preferences do not read back cleanly");
        if (store.hasKey(kProgressKey)) {
            auto reading = SavedProgress::read(store.getString(kProgressKey));
            if (!reading.fault.empty()) return fail("the saved progress: " + reading.fault);
        }
    }

    void note(std::string event) {
        if (trace_)
            std::printf("monkey #%d %s [%s, now %s]\n", index_, event.c_str(), where_.c_str(),
                        Engine::get().sceneName().c_str());
        recent_.push_back("#" + std::to_string(index_) + " " + event);
        if (recent_.size() > 12) recent_.pop_front();
    }

    void fail(const std::string& what) {
        failed_ = true;
        std::string trail;
        for (auto& e : recent_) trail += "\n  " + e;
        ADD_FAILURE() << "monkey: " << what << "\n  at event " << index_ << " (" << where_
                      << "); replay with ZOOSWAP_MONKEY_SEED=" << seed_
                      << " ZOOSWAP_MONKEY_EVENTS=" << events_ << "\n  last events:" << trail;
    }

    std::uint64_t seed_;
    int events_;
    fs::path dataDir_;
    Dice dice_;
    std::optional<HeadlessDriver> driver_;
    std::string where_;
    int index_ = 0;
    bool paused_ = false;
    bool failed_ = false;
    std::deque<std::string> recent_;
    bool trace_ = envNumber("ZOOSWAP_MONKEY_TRACE", 0) != 0;
};

class MonkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::setCapture(false);
    }
    void TearDown() override {
        Engine::get().reset();
        Application::reset();
        Time::setTimeScale(1);
        Analytics::takeEvents();
        session().mode = Mode::Classic;
        session().chosenLevel = std::make_shared<LevelRecord>();
        Log::setEcho(true);
    }
};

TEST_F(MonkeyTest, RandomInputInEverySceneKeepsTheBoardAndTheSaveSound) {
    for (const auto& scene : monkey::scenes())
        ASSERT_TRUE(Engine::hasScene(scene.name)) << scene.name << " is no scene of the game";
    const std::uint64_t seed = envNumber("ZOOSWAP_MONKEY_SEED", 1);
    const int events = static_cast<int>(envNumber("ZOOSWAP_MONKEY_EVENTS", 2000));
    TempDir data;
    Monkey monkey(seed, events, data.path);
    EXPECT_TRUE(monkey.run());
}

}  // namespace
}  // namespace zs::test

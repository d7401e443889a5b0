/*
 * Runs whole scenes through HeadlessDriver and checks what behaviours and the data folder get to
 * see: fixed steps, key presses, application pause and the analytics log. The registered scene
 * supplies a Counter and a KeyWatcher that record their callbacks. Tests that read them first run
 * one frame so that the scene is loaded, then find the objects by name. The storage tests use
 * scopes to end drivers and stores at set points, because whoever holds the folder decides who may
 * write there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"
#include "platform/core/time.h"
#include "platform/headless/headless_driver.h"
#include "platform/input/input.h"
#include "platform/services/analytics.h"
#include "platform/store/preference_store.h"

namespace zs {
namespace {

using test::EngineTest;

class Counter : public BehaviourT<Counter> {
public:
    int fixedSteps = 0;
    std::vector<bool> pauses;
    void FixedUpdate() override { ++fixedSteps; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// Writes down, each Update, the keys that frame saw.
class KeyWatcher : public BehaviourT<KeyWatcher> {
public:
    std::vector<std::vector<Key>> seen;
    void Update() override {
        std::vector<Key> keys;
        // Keys are gathered in ascending enum order, so a frame's list says nothing about the
        // order in which they were pressed.
        for (int k = 0; k < kKeyCount; ++k)
            if (Input::getKeyDown(Key(k))) keys.push_back(Key(k));
        seen.push_back(keys);
    }
};

SceneRegistration counterScene("TestCounterScene", [] {
    Engine::get().createObject("counter")->addComponent<Counter>();
    Engine::get().createObject("keys")->addComponent<KeyWatcher>();
});

using RuntimeTest = EngineTest;

TEST_F(RuntimeTest, FixedStepsFollowScaledTime) {
    HeadlessDriver driver({.persistent = false, .firstScene = "TestCounterScene"});
    driver.frames(1);
    auto* counter = engine().find("counter")->getComponent<Counter>();
    // Steps already taken in the frame that loaded the scene must not count towards the 50, which
    // is 1 s divided by 0.02 s.
    counter->fixedSteps = 0;
    driver.seconds(1);
    EXPECT_EQ(counter->fixedSteps, 50) << "one fixed step per 0.02 s";
    Time::setTimeScale(0);
    driver.seconds(1);
    EXPECT_EQ(counter->fixedSteps, 50) << "time scale 0 holds the fixed steps";
}

TEST_F(RuntimeTest, AKeyPressedByTheDriverIsSeenByThatFrameOnly) {
    HeadlessDriver driver({.persistent = false, .firstScene = "TestCounterScene"});
    driver.frames(1);
    auto* watcher = engine().find("keys")->getComponent<KeyWatcher>();
    watcher->seen.clear();
    // key() and back() each run a frame of their own, which gives the first two records. The plain
    // frame after them must record nothing, as a press lasts one frame.
    driver.key(Key::Left);
    driver.back();
    driver.frames(1);
    Input::pressKey(Key::Tab);  // as a backend does: several keys in one frame
    Input::pressKey(Key::Enter);
    driver.frames(1);
    // Tab was pressed before Enter but is listed after it, because the watcher scans by key value.
    EXPECT_EQ(watcher->seen, (std::vector<std::vector<Key>>{
                                 {Key::Left}, {Key::Back}, {}, {Key::Enter, Key::Tab}}));
}

TEST_F(RuntimeTest, ApplicationPauseReachesBehavioursAndSavesPreferences) {
    auto dir = std::filesystem::temp_directory_path() / "zooswap-runtime-test";
    // A prefs.json left by an earlier run would let the check for a save at pause pass by itself.
    std::filesystem::remove_all(dir);
    {
        HeadlessDriver driver(
            {.dataDir = dir.string(), .persistent = true, .firstScene = "TestCounterScene"});
        driver.frames(1);
        PreferenceStore::current().setInt("LastLevel", 7);
        driver.applicationPause(true);
        EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json")) << "saved at pause";
        driver.applicationPause(false);
        auto* counter = engine().find("counter")->getComponent<Counter>();
        EXPECT_EQ(counter->pauses, (std::vector<bool>{true, false}));
    }
    // The driver is gone by now, so the 7 has to come from the file.
    PreferenceStore reread(dir);
    EXPECT_EQ(reread.getInt("LastLevel"), 7);
    std::filesystem::remove_all(dir);
}

TEST_F(RuntimeTest, TheEventLogGoesToTheDataFolderTheGameOwns) {
    auto dir = std::filesystem::temp_directory_path() / "zooswap-runtime-log-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto log = dir / Analytics::kLogFileName;
    {
        // Another copy holds the folder: its events stay in memory.
        PreferenceStore otherCopy(dir);
        // Declared after otherCopy, so this driver finds the folder taken, and it ends before the
        // folder is released.
        HeadlessDriver driver({.dataDir = dir.string(), .firstScene = "TestCounterScene"});
        Analytics::customEvent("WonGame");
        EXPECT_FALSE(std::filesystem::exists(log));
    }
    {
        HeadlessDriver driver({.dataDir = dir.string(), .firstScene = "TestCounterScene"});
        Analytics::customEvent("WonGame");
        EXPECT_TRUE(std::filesystem::exists(log));
    }
    // Once the game has quit, nothing more goes to its folder.
    std::filesystem::remove(log);
    Analytics::customEvent("WonGame");
    EXPECT_FALSE(std::filesystem::exists(log));
    // Takes out the events still held in memory, so that they don't turn up in a later test.
    Analytics::takeEvents();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zs

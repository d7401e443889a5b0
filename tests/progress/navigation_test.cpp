/*
 * Runs whole scenes on the headless driver and checks how the game moves between loading, home,
 * map and play: which scene opens, on which frame, and with what mode, level record, time scale
 * and click sound. A test starts a scene, acts through the Navigator, the GameClock or a named
 * button, then steps frames, since a scene change asked for now shows only on a later frame.
 * Engine, session and time scale are global, so the fixture resets them before and after a test,
 * and loops that start several runs tear down driver and engine at the end of each turn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "modes/current_game.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/services/analytics.h"
#include "platform/services/application.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "progress/navigator.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Audio::setBackend(nullptr);
        Analytics::takeEvents();
        Application::reset();
        Time::setTimeScale(1);
        session().mode = Mode::Classic;
        session().chosenLevel = std::make_shared<LevelRecord>();
    }
    void TearDown() override {
        driver_.reset();
        Engine::get().reset();
        Application::reset();
        Time::setTimeScale(1);
        session().mode = Mode::Classic;
        session().chosenLevel = std::make_shared<LevelRecord>();
        Analytics::takeEvents();
    }
    // Builds a new run and steps it; emplace destroys a driver still held. The store does not
    // persist, so a run begins without the keys of the one before, and the seed is the same each
    // time.
    void start(const std::string& scene, int frames = 2) {
        driver_.emplace(RuntimeOptions{.persistent = false, .seed = 1, .firstScene = scene});
        driver_->frames(frames);
    }
    PreferenceStore& prefs() { return driver_->runtime().prefs(); }
    HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(Audio::backend()); }
    Navigator& nav() {
        EXPECT_TRUE(Navigator::instance);
        return *Navigator::instance.get();
    }
    // Drains the whole queue, other events included, so a second call counts only what was noted
    // since the first.
    int firstGameEvents() {
        int n = 0;
        for (const auto& e : Analytics::takeEvents()) n += e.name == kFirstGameEvent ? 1 : 0;
        return n;
    }

    // Empty until start(), so prefs() must not be called before it. Being optional lets one test
    // end a run with reset() and begin another.
    std::optional<HeadlessDriver> driver_;
};

TEST_F(NavigationTest, LoadingBarIsFullAfter120FramesThenHomeOpensNextFrame) {
    // The first 120th comes when the scene starts, one more at the end of
    // every frame; so frame k draws k/120 and the last fill lands at the end
    // of frame 119, shown full in frame 120.
    start(kLoadingScene, 1);
    GameObject* bar = Engine::get().find("Loadbar");
    ASSERT_TRUE(bar);
    Image* fill = bar->getComponent<Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, 2.0f / 120);
    driver_->frames(59);  // 60
    EXPECT_FLOAT_EQ(fill->fillAmount, 61.0f / 120);
    driver_->frames(58);  // 118
    EXPECT_LT(fill->fillAmount, 1.0f);
    driver_->frames(1);  // 119
    // EXPECT_EQ compares exactly, so the bar must reach 1 itself and not merely a rounded sum of
    // 120 steps close to it.
    EXPECT_EQ(fill->fillAmount, 1.0f);
    driver_->frames(1);  // 120
    EXPECT_EQ(fill->fillAmount, 1.0f);
    EXPECT_EQ(Engine::get().sceneName(), kLoadingScene);
    driver_->frames(1);
    EXPECT_EQ(Engine::get().sceneName(), kHomeScene);
}

// Each row starts from values that differ from what a call would write (mode 5, marker 12, time
// scale 0), so a value left alone can be told from one that was set.
TEST_F(NavigationTest, EveryChangeClicksRestoresTheTimeScaleAndOpensItsScene) {
    struct Case {
        const char* what;
        std::function<void(Navigator&)> go;
        const char* scene;
        int mode;    // mode afterwards; -1: unchanged
        int marker;  // map marker index afterwards (12 before)
    };
    auto record = std::make_shared<LevelRecord>();
    record->level = 7;
    record->name = "7";
    const std::vector<Case> cases{
        {"classic", [](Navigator& c) { c.openClassic(1); }, kPlayScene, 0, 12},
        {"level", [&](Navigator& c) { c.openLevel(record); }, kPlayScene, 1, 12},
        {"select home", [](Navigator& c) { c.chooseMode(0); }, kHomeScene, -1, -1},
        {"home", [](Navigator& c) { c.goHome(); }, kHomeScene, -1, 12},
    };
    for (const Case& c : cases) {
        start(kHomeScene);
        session().mode = Mode(5);  // neither mode, to see who writes it
        session().mapMarkerTarget = 12;
        Time::setTimeScale(0);  // as the pause panel leaves it
        audio().clear();
        c.go(nav());
        // No frame has run yet: the restored time scale and the click belong to the call itself,
        // not to the scene load that follows.
        EXPECT_EQ(Time::timeScale(), 1.0f) << c.what;
        EXPECT_EQ(audio().effects(), std::vector<std::string>{kClickSound}) << c.what;
        driver_->frames(2);
        EXPECT_EQ(Engine::get().sceneName(), c.scene) << c.what;
        // chooseMode(0) goes home without touching the mode: 5 stays 5, although its argument is
        // 0, while the marker goes from 12 to -1.
        EXPECT_EQ(int(session().mode), c.mode == -1 ? 5 : c.mode) << c.what;
        EXPECT_EQ(session().mapMarkerTarget, c.marker) << c.what;
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(NavigationTest, ThePlaySceneLeavesThroughTheControllerFromThePausePanel) {
    struct Case {
        const char* what;
        int mode;
        void (GameClock::*leave)();
        const char* scene;
        bool sameRecord;  // level restarts keep the progress record
    };
    for (const Case& c : {Case{"level restart", 1, &GameClock::restart, kPlayScene, true},
                          Case{"classic restart", 0, &GameClock::restart, kPlayScene, false},
                          Case{"level home", 1, &GameClock::goHome, kHomeScene, false},
                          Case{"classic home", 0, &GameClock::goHome, kHomeScene, false}}) {
        auto record = std::make_shared<LevelRecord>();
        record->level = 2;
        record->name = "2";
        record->bestScore = 900;
        // The play scene is started directly here, with no Navigator call before it, so mode and
        // record must be in the session before start().
        session().mode = Mode(c.mode);
        session().chosenLevel = record;
        start(kPlayScene, 3);
        ASSERT_TRUE(GameClock::instance) << c.what;
        Time::setTimeScale(0);  // paused
        (GameClock::instance.get()->*c.leave)();
        EXPECT_EQ(Time::timeScale(), 1.0f) << c.what;
        driver_->frames(2);
        EXPECT_EQ(Engine::get().sceneName(), c.scene) << c.what;
        EXPECT_EQ(int(session().mode), c.mode) << c.what;
        if (c.sameRecord) {
            EXPECT_EQ(session().chosenLevel.get(), record.get()) << c.what;
        }
        if (c.what == std::string("classic restart")) {
            // The old record is still held, so a new one cannot reuse its address and unequal
            // pointers prove a fresh record. Its level is 1 although the session held level 2.
            EXPECT_NE(session().chosenLevel.get(), record.get());
            EXPECT_EQ(session().chosenLevel->level, 1);
        }
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(NavigationTest, ALevelPlaysTheVeryRecordAndOpensOnTheFollowingFrame) {
    start(kHomeScene);
    auto record = std::make_shared<LevelRecord>();
    record->level = 3;
    record->name = "3";
    nav().openLevel(record);
    // Pointers are compared, so a copy with equal fields would fail. Record and mode change at
    // once, while the scene follows two frames later.
    EXPECT_EQ(session().chosenLevel.get(), record.get());
    EXPECT_EQ(int(session().mode), 1);
    driver_->frames(1);  // the routine waits one frame before it loads
    EXPECT_EQ(Engine::get().sceneName(), kHomeScene);
    driver_->frames(1);
    EXPECT_EQ(Engine::get().sceneName(), kPlayScene);
    EXPECT_EQ(session().chosenLevel.get(), record.get());

    // Without a record nothing changes hands and the scene stays.
    nav().openLevel(nullptr);
    driver_->frames(2);
    EXPECT_EQ(session().chosenLevel.get(), record.get());
    EXPECT_EQ(Engine::get().sceneName(), kPlayScene);
}

TEST_F(NavigationTest, EachClassicStartIsAFreshRecordWithTheStoredBest) {
    start(kHomeScene);
    // Stored after the scene is up, so the best score must be read when classic mode starts, not
    // when home loads.
    prefs().setInt(kClassicHighScoreKey, 4321);
    ASSERT_TRUE(driver_->click("ClassicModeButton"));
    std::shared_ptr<LevelRecord> first = session().chosenLevel;
    EXPECT_EQ(first->level, 1);
    EXPECT_EQ(first->bestScore, 4321);
    EXPECT_EQ(int(session().mode), 0);
    driver_->frames(1);
    EXPECT_EQ(Engine::get().sceneName(), kPlayScene);
    nav().openClassic(4);
    EXPECT_NE(session().chosenLevel.get(), first.get());
    EXPECT_EQ(session().chosenLevel->level, 4);
    EXPECT_EQ(session().chosenLevel->bestScore, 4321);
}

TEST_F(NavigationTest, TheLevelModeButtonOpensTheMapWithoutAMarkerMove) {
    start(kHomeScene);
    Time::setTimeScale(0);
    session().mapMarkerTarget = 12;
    audio().clear();
    ASSERT_TRUE(driver_->click("LevelModeButton"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(session().mapMarkerTarget, -1);
    EXPECT_EQ(audio().effects(), std::vector<std::string>{kClickSound});
    driver_->frames(1);
    EXPECT_EQ(Engine::get().sceneName(), kMapScene);
}

TEST_F(NavigationTest, LongLivedPlayersSurviveScenesAndLaterCopiesRemoveThemselves) {
    start(kLoadingScene);
    Navigator* nav = Navigator::instance.get();
    SoundPlayer* sound = SoundPlayer::instance.get();
    MusicPlayer* music = MusicPlayer::instance.get();
    ASSERT_TRUE(nav && sound && music);
    // With the 2 frames of start() this makes 127, past frame 121 in which home opens.
    driver_->frames(125);  // home has its own copies of all three
    ASSERT_EQ(Engine::get().sceneName(), kHomeScene);
    nav->goHome();
    driver_->frames(2);
    EXPECT_EQ(Navigator::instance.get(), nav);
    EXPECT_EQ(SoundPlayer::instance.get(), sound);
    EXPECT_EQ(MusicPlayer::instance.get(), music);

    // Copies made by hand, as a scene would bring them.
    Engine::get().createObject("copy")->addComponent<Navigator>();
    Engine::get().createObject("copy")->addComponent<SoundPlayer>();
    Engine::get().createObject("copy")->addComponent<MusicPlayer>();
    // Gives the copies a frame to remove themselves; the count then runs over all objects, so one
    // left on any object would show.
    driver_->frames(1);
    int navs = 0, sounds = 0, musics = 0;
    for (const auto& o : Engine::get().objects()) {
        navs += o->getComponent<Navigator>() ? 1 : 0;
        sounds += o->getComponent<SoundPlayer>() ? 1 : 0;
        musics += o->getComponent<MusicPlayer>() ? 1 : 0;
    }
    EXPECT_EQ(navs, 1);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(musics, 1);
    EXPECT_EQ(Navigator::instance.get(), nav);
}

TEST_F(NavigationTest, TheFirstHomeVisitIsNotedOnceAndMenuMusicPlays) {
    start(kHomeScene);
    EXPECT_EQ(prefs().getString(kFirstGameKey), kFirstGameKey);
    EXPECT_EQ(firstGameEvents(), 1);
    ASSERT_TRUE(audio().music());
    EXPECT_EQ(audio().music()->name, "menu");
    EXPECT_TRUE(audio().musicLoops());
    // Two more home visits, one of them from the play scene; the count after them covers only
    // these, as the earlier call drained the queue.
    nav().goHome();
    driver_->frames(2);
    nav().openClassic(1);
    driver_->frames(2);
    nav().goHome();
    driver_->frames(2);
    EXPECT_EQ(firstGameEvents(), 0);
    EXPECT_EQ(prefs().getString(kFirstGameKey), kFirstGameKey);

    // A later run, with the key kept from the first, notes nothing.
    driver_.reset();
    Engine::get().reset();
    // start() would run frames at once, but here the key has to be in the store before the first
    // frame, so the driver is built by hand and stepped afterwards.
    driver_.emplace(RuntimeOptions{.persistent = false, .seed = 1, .firstScene = kHomeScene});
    prefs().setString(kFirstGameKey, kFirstGameKey);
    driver_->frames(2);
    EXPECT_EQ(firstGameEvents(), 0);
}

TEST_F(NavigationTest, TheBackKeyOnHomeQuitsOnceTheQuestionIsAnswered) {
    start(kHomeScene);
    EXPECT_FALSE(Application::isQuitRequested());
    driver_->back();
    EXPECT_FALSE(Application::isQuitRequested());
    ASSERT_TRUE(driver_->click(kConfirmYesButton));
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(NavigationTest, SimpleTogglesChangeOnlyTheStoredChoice) {
    start(kHomeScene);
    HeadlessAudio& a = audio();
    Image picture;
    // The missing key reads as 0, so the first toggle stores 1, meaning off, and the next ones
    // alternate. The sound toggle also sets the picture: sprite 3 for 1, sprite 2 for 0.
    for (int expected : {1, 0, 1}) {
        nav().toggleMusic(nullptr);
        EXPECT_EQ(prefs().getInt(kMusicOffKey), expected);
        nav().toggleSound(&picture);
        EXPECT_EQ(prefs().getInt(kSoundOffKey), expected);
        EXPECT_EQ(picture.overrideSprite, Navigator::switchSprite(expected ? 3 : 2));
    }
    // The last turn left both choices stored as off, yet nothing is muted: these toggles write the
    // store and leave the audio backend alone.
    EXPECT_FALSE(a.isMusicMuted());
    EXPECT_FALSE(a.isEffectsMuted());
}

}  // namespace
}  // namespace zs::test

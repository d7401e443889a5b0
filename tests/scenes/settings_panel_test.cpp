/*
 * Plays the settings panel through a headless run, tapping buttons by object name and reading back
 * label texts, stored settings and the state of a fake window and fake audio. Each test gets an
 * empty data folder and a new fake window, then starts a run on them. A test may start a second
 * run on the same folder, which is how it checks that choices outlive the first. Taps need a run
 * already started, since the driver that delivers them is made there.
 */
#include "scenes/settings_panel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/render/window.h"
#include "platform/services/application.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "progress/navigator.h"
#include "session/game_session.h"
#include "session/settings.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

namespace fs = std::filesystem;

class SettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder;
        // clearing it first drops what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("zs-settings-panel-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        window_ = std::make_shared<HeadlessWindow>();
        Window::setBackend(window_);
        Application::reset();
        Log::setCapture(true);
    }
    void TearDown() override {
        driver_.reset();
        Engine::get().reset();
        // Backends and log capture are set through static functions, so they would carry over into
        // the next test of this process if left in place.
        Window::setBackend(nullptr);
        Window::setListener(nullptr);
        Audio::setBackend(nullptr);
        Application::reset();
        Log::setCapture(false);
        fs::remove_all(dir_);
    }
    // A run of the game on the data folder, started in `scene`.
    void startRun(const char* scene) {
        // The old run must end before the new one is built: assigning the new driver alone would
        // construct it while the old one still lived. On the first call there is nothing to reset.
        driver_.reset();
        Engine::get().reset();
        // New audio for each run, so a volume read after a second start cannot be left over from
        // the first.
        audio_ = std::make_shared<HeadlessAudio>();
        Audio::setBackend(audio_);
        driver_ = std::make_unique<HeadlessDriver>(RuntimeOptions{
            .dataDir = dir_.string(), .persistent = true, .seed = 3, .firstScene = scene});
        PreferenceStore::current().setInt(kTutorialProgressKey, 4);
        driver_->seconds(1);
    }
    HeadlessDriver& d() { return *driver_; }
    // A failed tap leaves only this helper, not the calling test, which goes on to its next check.
    // The closing frame runs once, after the last tap.
    void click(const char* name, int times = 1) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(d().click(name)) << name;
        d().frames(1);
    }
    // A missing object or text gives "(none)", so the comparison fails with a readable value
    // instead of a null access.
    static std::string label(const char* name) {
        GameObject* o = Engine::get().find(name);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "(none)";
    }

    fs::path dir_;
    std::shared_ptr<HeadlessAudio> audio_;
    std::shared_ptr<HeadlessWindow> window_;
    std::unique_ptr<HeadlessDriver> driver_;
};

TEST_F(SettingsPanelTest, TapsApplyEachSettingAtOnceAndTheNextRunStartsWithThem) {
    startRun(kHomeScene);
    click(kSettingsButtonObject);
    ASSERT_TRUE(SettingsPanel::instance->isOpen());

    // Music down to nothing: the home screen's music switch shows off.
    click("MusicDownButton", 10);
    EXPECT_EQ(label("MusicValue"), "Off");
    EXPECT_TRUE(audio_->isMusicMuted());
    Image* musicSwitch = Engine::get().find("MusicSwitch")->getComponent<Image>();
    EXPECT_EQ(musicSwitch->sprite, Navigator::switchSprite(1));
    // Three steps of 10% up from nothing make 30%, which also lifts the mute and puts the switch
    // back to picture 0.
    click("MusicUpButton", 3);
    EXPECT_EQ(label("MusicValue"), "30%");
    EXPECT_FALSE(audio_->isMusicMuted());
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.3f);
    EXPECT_EQ(musicSwitch->sprite, Navigator::switchSprite(0));
    click("SoundDownButton", 5);
    EXPECT_FLOAT_EQ(audio_->effectsVolume(), 0.5f);
    // The last sound is the fifth tap's own click; hearing it at 0.5 shows that the volume changes
    // before the click plays.
    EXPECT_FLOAT_EQ(audio_->events().back().heardVolume, 0.5f) << "the tap's click";

    click("FullscreenButton");
    EXPECT_TRUE(window_->isFullscreen());
    EXPECT_EQ(label("FullscreenButtonLabel"), "On");
    click("HintDelayButton", 2);  // 5 -> 10 -> off
    EXPECT_EQ(label("HintDelayButtonLabel"), "Off");
    // The effect of these first three taps is checked only in the next run.
    click("ReducedMotionButton");
    click("PieceOutlineButton");
    click("AnalyticsLogButton");
    click("KeepRecordingsButton");
    EXPECT_EQ(label("KeepRecordingsButtonLabel"), "Off");
    click("SettingsDoneButton");
    EXPECT_FALSE(SettingsPanel::instance->isOpen());

    // The next run: the panel shows what was chosen and the audio and the
    // window start with it.
    window_ = std::make_shared<HeadlessWindow>();
    // Starting a run does not replace the window, so the test does it beforehand; a new one is not
    // full screen until the run makes it so.
    Window::setBackend(window_);
    startRun(kHomeScene);
    EXPECT_TRUE(window_->isFullscreen());
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.3f);
    EXPECT_FALSE(audio_->isMusicMuted());
    EXPECT_FLOAT_EQ(audio_->effectsVolume(), 0.5f);
    click(kSettingsButtonObject);
    EXPECT_EQ(label("MusicValue"), "30%");
    EXPECT_EQ(label("SoundValue"), "50%");
    for (const char* name :
         {"FullscreenButtonLabel", "ReducedMotionButtonLabel", "PieceOutlineButtonLabel"})
        EXPECT_EQ(label(name), "On") << name;
    for (const char* name :
         {"HintDelayButtonLabel", "AnalyticsLogButtonLabel", "KeepRecordingsButtonLabel"})
        EXPECT_EQ(label(name), "Off") << name;

    // F11 while the panel is open: the panel shows it.
    Window::toggleFullscreen();
    // The toggle went past the panel's button, so the label gets a frame to catch up.
    d().frames(1);
    EXPECT_EQ(label("FullscreenButtonLabel"), "Off");
}

TEST_F(SettingsPanelTest, OpensFromThePausePanelAndLeavesTheGamePaused) {
    // Set ahead of the start, because the scene already runs for a second inside it.
    session().mode = Mode::Classic;
    startRun(kPlayScene);
    // Waits at most 600 frames and gives up silently; the check for Paused below is the first to
    // judge the state.
    for (int i = 0; i < 600 && session().playState != PlayState::Playing; ++i) d().frames(1);
    click("PauseButton");
    ASSERT_EQ(session().playState, PlayState::Paused);
    click(kSettingsButtonObject);
    ASSERT_TRUE(SettingsPanel::instance->isOpen());
    click("HintDelayButton");
    EXPECT_EQ(settings().hintDelay(), 10);
    click("SettingsDoneButton");
    EXPECT_FALSE(SettingsPanel::instance->isOpen());
    EXPECT_EQ(session().playState, PlayState::Paused);
    EXPECT_TRUE(Engine::get().find("PausePanel")->activeSelf());

    // Back leaves the pause and the settings with it.
    click(kSettingsButtonObject);
    d().back();
    d().frames(1);
    EXPECT_EQ(session().playState, PlayState::Playing);
    EXPECT_FALSE(SettingsPanel::instance->isOpen());
}

TEST_F(SettingsPanelTest, BackOnHomeClosesThePanelAndOnlyThenQuits) {
    startRun(kHomeScene);
    ASSERT_FALSE(Application::isQuitRequested());
    click(kSettingsButtonObject);
    d().back();
    d().frames(1);
    EXPECT_FALSE(SettingsPanel::instance->isOpen());
    EXPECT_FALSE(Application::isQuitRequested()) << "the Back that closed the panel";
    d().back();
    d().frames(1);
    // Then Back asks before quitting.
    EXPECT_FALSE(Application::isQuitRequested());
    // Tapped without the helper, so a failure ends the test here and the request is expected with
    // no extra frame.
    ASSERT_TRUE(d().click(kConfirmYesButton));
    EXPECT_TRUE(Application::isQuitRequested());
}

}  // namespace
}  // namespace zs::test

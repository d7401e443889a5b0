/*
 * Checks that settings keep their values between runs and act on audio, window and presentation
 * times. The fixture puts headless audio and window backends in place and gives each test its own
 * data folder. Persistence tests go through run(), which opens a store on that folder, makes it
 * current and saves it; the others make a plain local store current. A current store must be set
 * before a setting is read or written here, because the tests expect the values to land in it.
 */
#include "session/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/render/window.h"
#include "platform/store/preference_store.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("zs-settings-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        audio_ = std::make_shared<HeadlessAudio>();
        Audio::setBackend(audio_);
        window_ = std::make_shared<HeadlessWindow>();
        Window::setBackend(window_);
        Window::setListener(nullptr);
    }
    void TearDown() override {
        // Tests leave their own local store set as current, so the pointer is cleared here and
        // does not carry over into the next test.
        PreferenceStore::setCurrent(nullptr);
        Audio::setBackend(nullptr);
        Window::setBackend(nullptr);
        Window::setListener(nullptr);
        fs::remove_all(dir_);
    }
    // One run of the game on the data folder: its store is current meanwhile
    // and saved at its end, as at quit.
    void run(const std::function<void()>& body) {
        // The folder is missing on a first run, since SetUp and the table test remove it, so it is
        // made before the store opens on it.
        fs::create_directories(dir_);
        PreferenceStore store(dir_);
        PreferenceStore::setCurrent(&store);
        body();
        // The next run builds a new store object, so values pass from run to run through the
        // folder; without this save it would find the old ones.
        store.flushNow();
        PreferenceStore::setCurrent(nullptr);
    }

    fs::path dir_;
    std::shared_ptr<HeadlessAudio> audio_;
    std::shared_ptr<HeadlessWindow> window_;
};

// Each setting: its default on a first run, a changed value, and what a
// later run reads back from the saved file.
struct Case {
    const char* name;
    std::function<int()> read;
    std::function<void(int)> write;
    int byDefault;
    int changed;
    const char* key;
    // This can differ from `changed`: setting the music volume to 0 stores 1 under the music-off
    // key.
    int stored;  // the key's stored value after the change
};

std::vector<Case> cases() {
    // The lambdas go on using this object after the function returns, so it must outlive the
    // cases.
    Settings& s = settings();
    return {
        {"music volume", [&] { return s.musicVolume(); }, [&](int v) { s.setMusicVolume(v); }, 100,
         30, kMusicVolumeKey, 30},
        {"sound volume", [&] { return s.soundVolume(); }, [&](int v) { s.setSoundVolume(v); }, 100,
         70, kSoundVolumeKey, 70},
        {"music off by volume", [&] { return s.musicVolume(); },
         [&](int v) { s.setMusicVolume(v); }, 100, 0, kMusicOffKey, 1},
        {"fullscreen", [&] { return int(s.fullscreen()); }, [&](int v) { s.setFullscreen(v); }, 0,
         1, kFullscreenKey, 1},
        {"reduced motion", [&] { return int(s.reducedMotion()); },
         [&](int v) { s.setReducedMotion(v); }, 0, 1, kReducedMotionKey, 1},
        {"hint delay", [&] { return s.hintDelay(); }, [&](int v) { s.setHintDelay(v); }, 5, 10,
         kHintDelayKey, 10},
        {"hints off", [&] { return s.hintDelay(); }, [&](int v) { s.setHintDelay(v); }, 5, 0,
         kHintDelayKey, 0},
        {"piece outline", [&] { return int(s.pieceOutline()); },
         [&](int v) { s.setPieceOutline(v); }, 0, 1, kPieceOutlineKey, 1},
        {"analytics log", [&] { return int(s.analyticsLog()); },
         [&](int v) { s.setAnalyticsLog(v); }, 1, 0, kAnalyticsLogKey, 0},
        {"keep recordings", [&] { return int(s.keepRecordings()); },
         [&](int v) { s.setKeepRecordings(v); }, 1, 0, kKeepRecordingsKey, 0},
    };
}

TEST_F(SettingsTest, EachSettingHasItsDefaultAndALaterRunReadsItsChangeBack) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder. Otherwise the volume of 30 saved by the first
        // case would be read by the music-off case, which expects the default of 100.
        fs::remove_all(dir_);
        std::vector<Setting> told;
        int id = settings().addListener([&](Setting s) { told.push_back(s); });
        run([&] {
            EXPECT_EQ(c.read(), c.byDefault);
            c.write(c.changed);
            EXPECT_EQ(c.read(), c.changed) << "applied at once";
        });
        // The listener writes to `told`, which lasts for one pass of the loop, so it must be
        // removed before the pass ends.
        settings().removeListener(id);
        EXPECT_FALSE(told.empty()) << "the change is told to the listeners";
        run([&] {
            EXPECT_EQ(c.read(), c.changed);
            // No case stores -1, so a key that was never written cannot pass for a stored value.
            EXPECT_EQ(PreferenceStore::current().getInt(c.key, -1), c.stored);
        });
    }
}

TEST_F(SettingsTest, VolumesDriveTheAudioChannelsAndAgreeWithTheOnOffSwitches) {
    PreferenceStore store;
    PreferenceStore::setCurrent(&store);
    Settings& s = settings();
    s.setSoundVolume(40);
    EXPECT_FLOAT_EQ(audio_->effectsVolume(), 0.4f);
    audio_->playEffect({"Click", "Click.wav"}, 1.0f);
    // The effect is played at 1.0 on a channel at 0.4, so it is heard at 1.0 * 0.4 = 0.4.
    EXPECT_FLOAT_EQ(audio_->events().back().heardVolume, 0.4f);

    // Volume 0 is the switch off; the level comes back with the switch.
    s.setMusicVolume(60);
    s.setMusicVolume(0);
    EXPECT_EQ(store.getInt(kMusicOffKey), 1);
    EXPECT_TRUE(audio_->isMusicMuted());
    // Muting leaves the channel's level at the last non-zero volume, 60, which is what the switch
    // brings back.
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.6f);
    store.setInt(kMusicOffKey, 0);  // the music switch turned on
    EXPECT_EQ(s.musicVolume(), 60);
    // Writing the key straight to the store does not go through Settings, so the audio channel is
    // brought into line by this call.
    s.applyAudio();
    EXPECT_FALSE(audio_->isMusicMuted());

    // The sound switch turned off reads as volume 0; a raised volume turns it on.
    store.setInt(kSoundOffKey, 1);
    EXPECT_EQ(s.soundVolume(), 0);
    s.setSoundVolume(10);
    EXPECT_EQ(store.getInt(kSoundOffKey), 0);
    EXPECT_FALSE(audio_->isEffectsMuted());

    // Levels from a damaged file are held to 0 .. 100.
    store.setInt(kMusicVolumeKey, 900);
    // The limits hold on both paths: a stored 900 reads as 100, and a volume set to -5 reads back
    // as 0.
    EXPECT_EQ(s.musicVolume(), 100);
    s.setMusicVolume(-5);
    EXPECT_EQ(s.musicVolume(), 0);
}

TEST_F(SettingsTest, HintDelaysWalkThreeFiveTenOffAndRefuseOthers) {
    PreferenceStore store;
    PreferenceStore::setCurrent(&store);
    std::vector<int> walk;
    // Five steps from 3 go once round the cycle and back to its start, with 0 (off) between 10 and
    // 3.
    for (int d = 3, i = 0; i < 5; ++i, d = Settings::nextHintDelay(d)) walk.push_back(d);
    EXPECT_EQ(walk, (std::vector<int>{3, 5, 10, 0, 3}));
    settings().setHintDelay(7);
    // A refused delay writes nothing, so the key stays absent instead of being filled with a
    // default.
    EXPECT_FALSE(store.hasKey(kHintDelayKey));
    store.setInt(kHintDelayKey, 7);  // a hand-edited file
    // An unlisted stored delay reads as the default 5; it is not rounded to a neighbour.
    EXPECT_EQ(settings().hintDelay(), 5);
}

TEST_F(SettingsTest, TheFullscreenSettingAndTheWindowAgreeWhicheverSwitches) {
    PreferenceStore store;
    PreferenceStore::setCurrent(&store);
    store.setInt(kFullscreenKey, 1);
    settings().applyAtStart();
    EXPECT_TRUE(window_->isFullscreen()) << "a stored fullscreen starts fullscreen";
    // F11 goes to the window; the setting follows.
    Window::toggleFullscreen();
    EXPECT_EQ(store.getInt(kFullscreenKey), 0);
    EXPECT_FALSE(settings().fullscreen());
    settings().setFullscreen(true);
    // The three requests are the stored setting applied at start (true), the toggle (false) and
    // setFullscreen (true).
    EXPECT_EQ(window_->requests(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(settings().fullscreen());

    // A window started fullscreen (--fullscreen) turns the setting on.
    PreferenceStore next;
    PreferenceStore::setCurrent(&next);
    // The new store has no fullscreen value while the window is still fullscreen from the step
    // before, so this time the window decides and the setting follows.
    settings().applyAtStart();
    EXPECT_TRUE(settings().fullscreen());
}

TEST_F(SettingsTest, ReducedMotionShortensPresentationTimes) {
    PreferenceStore store;
    PreferenceStore::setCurrent(&store);
    EXPECT_FLOAT_EQ(settings().motionTime(0.5f), 0.5f);
    settings().setReducedMotion(true);
    // The first check shows that times pass through unchanged by default; with reduced motion they
    // are scaled by the share, not cut to a fixed length.
    EXPECT_FLOAT_EQ(settings().motionTime(0.5f), 0.5f * Settings::kReducedMotionTimeShare);
}

}  // namespace
}  // namespace zs::test

/*
 * Runs the real scenes through HeadlessDriver and checks that the stored music and sound choices
 * show up alike in the switch pictures, the audio backend's mute flags and the preference store.
 * Engine, Audio and Log are shared by the whole process, so the fixture clears them around its
 * tests. A test first opens a scene, then taps switches or calls the players, and reads back what
 * was stored, logged and played. Those records pile up, so start() empties them once the scene has
 * opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/services/analytics.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "progress/navigator.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

// The home scene's switches panel over the real players.
class AudioSwitchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Audio::setBackend(nullptr);
        Log::setCapture(true);
        Log::takeCaptured();
    }
    void TearDown() override {
        driver_.reset();
        Engine::get().reset();
        Audio::setBackend(nullptr);
        Log::takeCaptured();
        Log::setCapture(false);
        Analytics::takeEvents();
    }
    // Opens the home scene with the stored choices (-1: no key).
    void start(int music, int sound) {
        driver_.emplace(RuntimeOptions{.persistent = false, .seed = 1, .firstScene = kHomeScene});
        // The keys go in before the first frame, so the panel finds them when it starts. A stored
        // 0 is still a key; only a negative argument leaves it absent.
        if (music >= 0) prefs().setInt(kMusicOffKey, music);
        if (sound >= 0) prefs().setInt(kSoundOffKey, sound);
        driver_->frames(2);
        // Drops the events of the opening, such as the menu music's start. The current track
        // survives this, so music() still answers afterwards.
        audio().clear();
        Log::takeCaptured();
    }
    PreferenceStore& prefs() { return driver_->runtime().prefs(); }
    // The cast is unchecked and SetUp clears the backend, so call this only once a driver exists.
    HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(Audio::backend()); }
    Image* switchImage(const char* name) {
        GameObject* o = Engine::get().find(name);
        return o ? o->getComponent<Image>() : nullptr;
    }
    // Entries 0 and 1 are music on and off, 2 and 3 sound on and off.
    SpriteRef picture(int entry) { return Navigator::switchSprite(entry); }
    // Empties the captured log, so a second call sees only newer lines. The rfind from position 0
    // keeps just the lines that begin with the key.
    std::vector<std::string> musicLines() {
        std::vector<std::string> lines;
        for (auto& l : Log::takeCaptured())
            if (l.rfind(kMusicOffKey, 0) == 0) lines.push_back(l);
        return lines;
    }

    std::optional<HeadlessDriver> driver_;
};

TEST_F(AudioSwitchesTest, StoredChoicesShowAndApplyWhenThePanelStarts) {
    struct Case {
        int music, sound;  // stored values, -1 none
        bool musicOff, soundOff;
    };
    // Only 1 means off: in the last case music holds 2 and sound 0, and both stay on.
    for (const Case& c :
         {Case{-1, -1, false, false}, Case{1, -1, true, false}, Case{-1, 1, false, true},
          Case{1, 1, true, true}, Case{2, 0, false, false}}) {
        start(c.music, c.sound);
        std::string label = std::to_string(c.music) + "/" + std::to_string(c.sound);
        Image* music = switchImage("MusicSwitch");
        Image* sound = switchImage("SoundSwitch");
        ASSERT_TRUE(music && sound) << label;
        ASSERT_TRUE(picture(0) && picture(1) && picture(2) && picture(3));
        EXPECT_EQ(music->sprite, picture(c.musicOff ? 1 : 0)) << label;
        EXPECT_EQ(sound->activeSprite(), picture(c.soundOff ? 3 : 2)) << label;
        EXPECT_EQ(audio().isMusicMuted(), c.musicOff) << label;
        EXPECT_EQ(audio().isEffectsMuted(), c.soundOff) << label;
        // The menu music plays either way; muted, it is not heard.
        ASSERT_TRUE(audio().music()) << label;
        EXPECT_EQ(audio().isMusicAudible(), !c.musicOff) << label;
        // The next case must open from nothing, or mute flags and scene objects of this one could
        // decide its result.
        driver_.reset();
        Engine::get().reset();
        Audio::setBackend(nullptr);
    }
}

TEST_F(AudioSwitchesTest, TheMusicSwitchFlipsStoresLogsAndMutes) {
    start(-1, -1);
    ASSERT_TRUE(driver_->click("MusicSwitch"));
    EXPECT_EQ(prefs().getInt(kMusicOffKey), 1);
    EXPECT_TRUE(audio().isMusicMuted());
    EXPECT_EQ(switchImage("MusicSwitch")->sprite, picture(1));
    ASSERT_TRUE(driver_->click("MusicSwitch"));
    EXPECT_EQ(prefs().getInt(kMusicOffKey), 0);
    EXPECT_FALSE(audio().isMusicMuted());
    EXPECT_EQ(switchImage("MusicSwitch")->sprite, picture(0));
    EXPECT_EQ(musicLines(), (std::vector<std::string>{"MUSIC OFF", "MUSIC ON"}));
    // Both taps click; sound effects were on all along.
    EXPECT_EQ(audio().effects(true), (std::vector<std::string>{kClickSound, kClickSound}));
}

TEST_F(AudioSwitchesTest, TheSoundSwitchMutesEffectsAndItsOwnClickOnlyWhenOff) {
    start(-1, -1);
    ASSERT_TRUE(driver_->click("SoundSwitch"));
    EXPECT_EQ(prefs().getInt(kSoundOffKey), 1);
    EXPECT_TRUE(audio().isEffectsMuted());
    EXPECT_EQ(switchImage("SoundSwitch")->activeSprite(), picture(3));
    // Effects still play, silently.
    SoundPlayer::instance->pieceBreak();
    // The plain list holds what was played, muted or not; effects(true) keeps only what could be
    // heard. The switch's own click is missing from it, so the mute takes hold before the click.
    EXPECT_EQ(audio().effects(), (std::vector<std::string>{kClickSound, kPieceBreakSound}));
    EXPECT_TRUE(audio().effects(true).empty());

    ASSERT_TRUE(driver_->click("SoundSwitch"));
    EXPECT_EQ(prefs().getInt(kSoundOffKey), 0);
    EXPECT_FALSE(audio().isEffectsMuted());
    EXPECT_EQ(switchImage("SoundSwitch")->activeSprite(), picture(2));
    // Of three effects played, only this second tap's click is heard: sound is back on before it
    // plays.
    EXPECT_EQ(audio().effects(true), std::vector<std::string>{kClickSound});
}

TEST_F(AudioSwitchesTest, StoredChoicesHoldFromTheFirstSceneAndAcrossScenes) {
    // The loading scene has no switches: the players apply the stored
    // choices themselves, so a silenced game starts silent.
    driver_.emplace(RuntimeOptions{.persistent = false, .seed = 1, .firstScene = kLoadingScene});
    // Written before any frame runs, so the players meet the choices as they start.
    prefs().setInt(kMusicOffKey, 1);
    prefs().setInt(kSoundOffKey, 1);
    driver_->frames(1);
    EXPECT_TRUE(audio().isMusicMuted());
    EXPECT_TRUE(audio().isEffectsMuted());
    // Enough frames for the loading scene to hand over to home by itself.
    driver_->frames(125);
    ASSERT_EQ(Engine::get().sceneName(), kHomeScene);
    EXPECT_FALSE(audio().isMusicAudible());
    EXPECT_TRUE(audio().isEffectsMuted());
}

TEST_F(AudioSwitchesTest, MenuMusicKeepsPlayingWhenHomeOpensAgain) {
    start(-1, -1);
    Navigator::instance->goHome();
    driver_->frames(2);
    Navigator::instance->goHome();
    driver_->frames(2);
    int starts = int(std::count_if(audio().events().begin(), audio().events().end(), [](auto& e) {
        return e.kind == HeadlessAudio::Event::Kind::Music;
    }));
    // start() cleared the first start of the music, so zero means neither return to home began it
    // again.
    EXPECT_EQ(starts, 0);
    MusicPlayer::instance->playGameMusic();
    ASSERT_TRUE(audio().music());
    EXPECT_EQ(audio().music()->name, "play");
    MusicPlayer::instance->playMenuMusic();
    EXPECT_EQ(audio().music()->name, "menu");
}

}  // namespace
}  // namespace zs::test

namespace zs::test {
namespace {

// A scene opened directly (the play scene from the command line) has no
// navigation controller: the switches still get their pictures.
TEST(AudioSwitchPicturesTest, WithoutAControllerThePicturesComeFromTheArt) {
    Engine::get().reset();
    ASSERT_FALSE(Navigator::instance);
    for (int entry : {0, 1, 2, 3}) {
        SpriteRef picture = Navigator::switchSprite(entry);
        ASSERT_TRUE(picture) << entry;
        EXPECT_EQ(picture, Navigator::defaultSwitchSprites()[entry]) << entry;
    }
    // Entries outside 0 to 3 give an empty picture instead of reading past the defaults.
    EXPECT_FALSE(Navigator::switchSprite(4));
    EXPECT_FALSE(Navigator::switchSprite(-1));
}

}  // namespace
}  // namespace zs::test

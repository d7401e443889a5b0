/*
 * Keeps three things in step for music and for sound: the stored switch, the picture on the button
 * and the muting of the live controller. SetButtonState brings picture and controller in line with
 * the store when the scene starts, while BMusic and BSound flip the stored value and then apply
 * it. The store holds 1 for off.
 */
#include "presentation/sound_music_button_controll.h"

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "presentation/music_controller.h"
#include "presentation/sound_controller.h"
#include "progress/button_action_controller.h"

namespace zs {

namespace {

// Indices into the ButtonSprite table, so they must follow its order.
constexpr int kMusicOn = 0, kMusicOff = 1, kSoundOn = 2, kSoundOff = 3;

bool stored(const char* key) {
    // A key never written reads as 0, so both switches start out on.
    return PreferenceStore::current().getInt(key, 0) == 1;
}

void musicMuted(bool off) {
    // Without a live controller only the store and the picture change.
    if (MusicController* m = MusicController::Music.get()) off ? m->MusicOFF() : m->MusicON();
}

void soundMuted(bool off) {
    if (SoundController* s = SoundController::Sound.get()) off ? s->SoundOFF() : s->SoundON();
}

// The music switch shows its picture as the image's sprite, the sound switch
// as the override sprite.
void showMusic(const Ref<Image>& image, bool off) {
    if (Image* i = image.get())
        i->sprite = ButtonActionController::buttonSprite(off ? kMusicOff : kMusicOn);
}

void showSound(const Ref<Image>& image, bool off) {
    if (Image* i = image.get())
        i->overrideSprite = ButtonActionController::buttonSprite(off ? kSoundOff : kSoundOn);
}

}  // namespace

void SoundMusicButtonControll::bindNames() {
    bindMethod("SetButtonState", [this] { SetButtonState(); });
    bindMethod("BMusic", [this] { BMusic(); });
    bindMethod("BSound", [this] { BSound(); });
}

void SoundMusicButtonControll::Start() {
    SetButtonState();
}

void SoundMusicButtonControll::SetButtonState() {
    bool musicOff = stored("MUSIC");
    showMusic(Music, musicOff);
    musicMuted(musicOff);
    bool soundOff = stored("SOUND");
    showSound(Sound, soundOff);
    soundMuted(soundOff);
}

void SoundMusicButtonControll::BMusic() {
    // The new state is the opposite of the stored one: a first press finds 0 and stores 1, which
    // is off.
    bool off = !stored("MUSIC");
    showMusic(Music, off);
    PreferenceStore::current().setInt("MUSIC", off ? 1 : 0);
    Log::info(off ? "MUSIC OFF" : "MUSIC ON");
    musicMuted(off);
    // The click is a sound effect, so it follows the sound switch and is heard even when music has
    // just gone off.
    if (SoundController* s = SoundController::Sound.get()) s->Click();
}

void SoundMusicButtonControll::BSound() {
    bool off = !stored("SOUND");
    PreferenceStore::current().setInt("SOUND", off ? 1 : 0);
    showSound(Sound, off);
    // Unmuted before the click, so switching sound on is heard and switching
    // it off is not.
    soundMuted(off);
    if (SoundController* s = SoundController::Sound.get()) s->Click();
}

}  // namespace zs

/*
 * Keeps two on/off choices in the preference store and carries them to the switch pictures and the
 * audio players. The components hold no copy of a choice: a toggle reads the stored value, inverts
 * it and writes it back, so panels sharing the keys start from the same state. A missing player or
 * image is skipped while the choice is still stored.
 */
#include "presentation/audio_switch.h"

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "progress/navigator.h"
#include "session/stored_names.h"

namespace zs {

namespace {

constexpr int kMusicOn = 0, kMusicOff = 1, kSoundOn = 2, kSoundOff = 3;

// A key that was never written reads as 0, so both music and sound start switched on.
bool stored(const char* key) {
    return PreferenceStore::current().getInt(key, 0) == 1;
}

void musicMuted(bool off) {
    if (MusicPlayer* m = MusicPlayer::instance.get()) off ? m->mute() : m->unmute();
}

void soundMuted(bool off) {
    if (SoundPlayer* s = SoundPlayer::instance.get()) off ? s->mute() : s->unmute();
}

// The music switch shows its picture as the image's sprite, the sound switch
// as the override sprite.
void showMusic(const Ref<Image>& image, bool off) {
    if (Image* i = image.get()) i->sprite = Navigator::switchSprite(off ? kMusicOff : kMusicOn);
}

void showSound(const Ref<Image>& image, bool off) {
    if (Image* i = image.get())
        i->overrideSprite = Navigator::switchSprite(off ? kSoundOff : kSoundOn);
}

}  // namespace

void AudioSwitch::bindNames() {
    bindMethod("showStoredChoices", [this] { showStoredChoices(); });
    bindMethod("toggleMusic", [this] { toggleMusic(); });
    bindMethod("toggleSound", [this] { toggleSound(); });
}

void AudioSwitch::Start() {
    showStoredChoices();
}

void AudioSwitch::showStoredChoices() {
    bool musicOff = stored(kMusicOffKey);
    showMusic(musicSwitch, musicOff);
    musicMuted(musicOff);
    bool soundOff = stored(kSoundOffKey);
    showSound(soundSwitch, soundOff);
    soundMuted(soundOff);
}

void AudioSwitch::toggleMusic() {
    // A stored 1 gives off = false, so 0 is written and the music returns.
    bool off = !stored(kMusicOffKey);
    showMusic(musicSwitch, off);
    PreferenceStore::current().setInt(kMusicOffKey, off ? 1 : 0);
    Log::debug(off ? "MUSIC OFF" : "MUSIC ON");
    musicMuted(off);
    // The click belongs to the sound player, so it follows the sound choice, not the music one.
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->click();
}

void AudioSwitch::toggleSound() {
    bool off = !stored(kSoundOffKey);
    PreferenceStore::current().setInt(kSoundOffKey, off ? 1 : 0);
    showSound(soundSwitch, off);
    // Unmuted before the click, so switching sound on is heard and switching
    // it off is not.
    soundMuted(off);
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->click();
}

}  // namespace zs

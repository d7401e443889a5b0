#include "audio/sound_player.h"

#include <algorithm>
#include <iterator>

#include "platform/audio/audio.h"
#include "platform/store/preference_store.h"
#include "session/settings.h"
#include "session/stored_names.h"

namespace zs {

void SoundPlayer::Awake() {
    // One controller lives across scenes; a copy brought by a later scene
    // removes itself.
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = Ref<SoundPlayer>(this);
    if (!gameObject()->transform().parent()) gameObject()->dontDestroyOnLoad();
    // The stored switch ("SOUND" 1 is off) holds from the first scene on. The
    // first scene of a run (every scene has a sound player) also applies the
    // other stored settings that outlive scenes: the volumes and the window.
    if (PreferenceStore::current().getInt(kSoundOffKey, 0) == 1) mute();
    settings().applyAtStart();
}

void SoundPlayer::bindNames() {
    bindMethod("Click", [this] { click(); });
    bindMethod("JewelCrash", [this] { pieceBreak(); });
    bindMethod("LockCrash", [this] { lockBreak(); });
    bindMethod("IceCrash", [this] { iceBreak(); });
    bindMethod("Win", [this] { win(); });
    bindMethod("Lose", [this] { lose(); });
    bindMethod("StarIn", [this] { starIn(); });
    bindMethod("Fire", [this] { fire(); });
    bindMethod("Gun", [this] { gun(); });
    bindMethod("Boom", [this] { bomb(); });
}

void SoundPlayer::play(const std::string& clip) {
    // Muted effects still play (silently), so callers need not test the switch.
    if (auto c = Audio::sound(clip)) Audio::backend().playEffect(*c, 1.0f);
}

void SoundPlayer::unmute() {
    Audio::backend().setEffectsMuted(false);
}
void SoundPlayer::mute() {
    Audio::backend().setEffectsMuted(true);
}

void SoundPlayer::click() {
    play("Click");
}
void SoundPlayer::pieceBreak() {
    play("JewelCrash");
}
void SoundPlayer::lockBreak() {
    play("LockCrash");
}
void SoundPlayer::iceBreak() {
    play("IceCrash");
}
void SoundPlayer::win() {
    play("Win");
}
void SoundPlayer::lose() {
    play("Lose");
}
void SoundPlayer::starIn() {
    play("StarIn");
}
void SoundPlayer::fire() {
    play("Fire");
}
void SoundPlayer::gun() {
    play("Gun");
}
void SoundPlayer::bomb() {
    play("Boom");
}

void SoundPlayer::swapBack() {
    play(kSwapBackSound);
}

void SoundPlayer::cascadeChime(int step) {
    constexpr int kChimes = static_cast<int>(std::size(kCascadeChimeSounds));
    if (step < 1) return;
    play(kCascadeChimeSounds[std::min(step, kChimes) - 1]);
}

void SoundPlayer::clockTick() {
    play(kTickSound);
}
void SoundPlayer::urgentClockTick() {
    play(kTickUrgentSound);
}

void SoundPlayer::reward() {
    play(kRewardSound);
}

}  // namespace zs

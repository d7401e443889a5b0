#include "presentation/sound_controller.h"

#include "platform/audio/audio.h"
#include "platform/store/preference_store.h"

namespace zs {

void SoundController::Awake() {
    // One controller lives across scenes; a copy brought by a later scene
    // removes itself.
    if (Sound && Sound.get() != this) {
        Destroy(gameObject());
        return;
    }
    Sound = Ref<SoundController>(this);
    if (!gameObject()->transform().parent()) gameObject()->dontDestroyOnLoad();
    // The stored switch ("SOUND" 1 is off) holds from the first scene on.
    if (PreferenceStore::current().getInt("SOUND", 0) == 1) SoundOFF();
}

void SoundController::bindNames() {
    bindMethod("Click", [this] { Click(); });
    bindMethod("JewelCrash", [this] { JewelCrash(); });
    bindMethod("LockCrash", [this] { LockCrash(); });
    bindMethod("IceCrash", [this] { IceCrash(); });
    bindMethod("Win", [this] { Win(); });
    bindMethod("Lose", [this] { Lose(); });
    bindMethod("StarIn", [this] { StarIn(); });
    bindMethod("Fire", [this] { Fire(); });
    bindMethod("Gun", [this] { Gun(); });
    bindMethod("Boom", [this] { Boom(); });
}

void SoundController::play(const std::string& clip) {
    // Muted effects still play (silently), so callers need not test the switch.
    if (auto c = Audio::sound(clip)) Audio::backend().playEffect(*c, 1.0f);
}

void SoundController::SoundON() {
    Audio::backend().setEffectsMuted(false);
}
void SoundController::SoundOFF() {
    Audio::backend().setEffectsMuted(true);
}

void SoundController::Click() {
    play("Click");
}
void SoundController::JewelCrash() {
    play("JewelCrash");
}
void SoundController::LockCrash() {
    play("LockCrash");
}
void SoundController::IceCrash() {
    play("IceCrash");
}
void SoundController::Win() {
    play("Win");
}
void SoundController::Lose() {
    play("Lose");
}
void SoundController::StarIn() {
    play("StarIn");
}
void SoundController::Fire() {
    play("Fire");
}
void SoundController::Gun() {
    play("Gun");
}
void SoundController::Boom() {
    play("Boom");
}

}  // namespace zs

#pragma once

#include <string>

#include "platform/engine/engine.h"

namespace zs {

// Sound effects by name; survives scene loads (a later copy removes itself).
class SoundController : public BehaviourT<SoundController> {
public:
    static inline Ref<SoundController> Sound;

    void Awake() override;

    void Click();
    void JewelCrash();
    void LockCrash();
    void IceCrash();
    void Win();
    void Lose();
    void StarIn();
    void Fire();
    void Gun();
    void Boom();

    void SoundON();
    void SoundOFF();

    // Plays the clip of that name once; while sound effects are switched off
    // it still plays, unheard.
    void play(const std::string& clip);

protected:
    void bindNames() override;
};

}  // namespace zs

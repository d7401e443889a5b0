#pragma once

#include <string>

#include "platform/engine/engine.h"

namespace zs {

// Sound effects by name; survives scene loads (a later copy removes itself).
class SoundPlayer : public BehaviourT<SoundPlayer> {
public:
    static inline Ref<SoundPlayer> instance;

    void Awake() override;

    void click();
    void pieceBreak();
    void lockBreak();
    void iceBreak();
    void win();
    void lose();
    void starIn();
    void fire();
    void gun();
    void bomb();

    void unmute();
    void mute();

    // Plays the clip of that name once; while sound effects are switched off
    // it still plays, unheard.
    void play(const std::string& clip);

protected:
    void bindNames() override;
};

}  // namespace zs

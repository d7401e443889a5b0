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
    // A refused swap: the soft bounce back.
    void swapBack();
    // Cascade step `step` (1 for the first cascade of a turn) plays a chime
    // a step higher than the one before; steps past the top chime repeat it.
    void cascadeChime(int step);
    // The low-time warning's tick, and its stronger one for the last seconds.
    void clockTick();
    void urgentClockTick();
    // A reward handed out: the short jingle of the reward screen.
    void reward();

    void unmute();
    void mute();

    // Plays the clip of that name once; while sound effects are switched off
    // it still plays, unheard.
    void play(const std::string& clip);

protected:
    void bindNames() override;
};

}  // namespace zs

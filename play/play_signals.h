#pragma once

#include <functional>
#include <vector>

#include "platform/engine/engine.h"

namespace zs {

// What the play layer tells the features built on top of it (the item bar,
// the advert tokens) and what it asks them. Those features fill the slots in
// from their Awake, each slot holding a handle to its behaviour that it checks,
// and clear them in their OnDestroy; Engine::reset() clears them too. An
// empty slot does nothing, and an empty query answers as if the feature were
// missing from the scene.
struct PlaySignals {
    // The play scene's start-up has unlocked the board.
    std::function<void()> playStarted;
    // Once a frame, after the turn controller's pointer and back-key steps.
    std::function<void()> turnFrame;
    // The combo counter has just reached three.
    std::function<void()> comboOfThree;
    // The item buttons of the bar that count as active, in bar order; none
    // when nothing answers.
    std::function<std::vector<Ref<GameObject>>()> activeItems;

    static PlaySignals& current();
    // Every slot empty, as at the start of the program.
    static void reset();
};

inline PlaySignals& playSignals() {
    return PlaySignals::current();
}

}  // namespace zs

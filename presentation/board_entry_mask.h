#pragma once

#include <vector>

#include "platform/engine/engine.h"

namespace zs {

class SpriteRenderer;

// New pieces drop in from above the board, through the space of the play
// screen's top interface (the goal panel, the classic panel, the top bar).
// This keeps each piece out of sight while its centre is above the board's
// top edge, so pieces seem to come out from under the interface instead of
// passing over or behind its numbers. Runs after every frame's updates.
class BoardEntryMask : public BehaviourT<BoardEntryMask> {
public:
    // A piece whose centre is above this row (slot units) is hidden.
    static constexpr float kTopEdge = 8.5f;

    void LateUpdate() override;

    // Whether a piece at this slot height (its local y) is hidden.
    static bool hides(float slotY) { return slotY > kTopEdge; }

private:
    // The renderers this mask switched off; only these are switched on again.
    std::vector<Ref<SpriteRenderer>> hidden_;
};

}  // namespace zs

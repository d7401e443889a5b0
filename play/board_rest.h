#pragma once

namespace zs {

// Play is open and nothing on the board is under way: no refill armed, no
// input blocker, every piece resting on its slot with its collider on. A
// board at rest is a whole game state: nothing is falling, breaking or
// waiting to be scored.
bool boardAtRest();

}  // namespace zs

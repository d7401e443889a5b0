#pragma once

namespace zs {

// Hooks the engine systems' frame steps into the engine, in this order:
//   Input:   the event system (interface events, then collider mouse callbacks);
//   Animate: animation clips, then the timeline, then tweens;
//   Reset:   animation, clip cache, timeline, tweens, event system.
// Every program calls it once before its first frame (the game's
// registerGame() does); calling it again changes nothing.
void registerEngineSystems();

}  // namespace zs

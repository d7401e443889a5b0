#pragma once

#include "platform/core/math.h"

namespace zs {

class GameObject;
class AudioSwitch;

// The music and sound switches side by side (90 x 90 each, 20 px apart),
// centred at `at` inside `parent`'s rectangle, with their panel behaviour.
// Objects "MusicSwitch" and "SoundSwitch".
AudioSwitch* buildAudioSwitches(GameObject* parent, Vec2 at);

}  // namespace zs

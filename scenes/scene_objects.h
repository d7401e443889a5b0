#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/object/game_object.h"

namespace zs {

// Small builders the scene compositions share.

// A new object under `parent` (or at the root when it is null).
GameObject* object(const std::string& name, GameObject* parent);

// An interface rectangle placed from its parent's bottom left corner, in
// design pixels (the 480 x 800 screen for a canvas).
GameObject* uiObject(const std::string& name, GameObject* parent, Vec2 at, Vec2 size);

}  // namespace zs

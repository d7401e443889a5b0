#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace zs {

// Point queries against the enabled colliders of active objects.
class Physics2D {
public:
    // The topmost collider under a world point: highest sorting order of the
    // object's sprite first, then the nearest z.
    static Collider2D* overlapPoint(Vec2 world);
    static std::vector<Collider2D*> overlapPointAll(Vec2 world);
};

}  // namespace zs

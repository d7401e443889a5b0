#pragma once

#include "platform/core/math.h"
#include "platform/object/component.h"

namespace zs {

// A 2D collider the point query can find. Switch it off with `enabled`.
class Collider2D : public Component {
public:
    bool enabled = true;
    Vec2 offset{};
    virtual bool containsWorldPoint(Vec2 world) const = 0;
};

class BoxCollider2D : public ComponentT<BoxCollider2D, Collider2D> {
public:
    Vec2 size{1, 1};
    bool containsWorldPoint(Vec2 world) const override;
};

class CircleCollider2D : public ComponentT<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;
    bool containsWorldPoint(Vec2 world) const override;
};

}  // namespace zs

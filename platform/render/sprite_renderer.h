#pragma once

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/render/sprite.h"

namespace zs {

// Draws a sprite at its object's transform, in sorting order then depth
// (a smaller z is nearer the camera and drawn later).
class SpriteRenderer : public ComponentT<SpriteRenderer> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::SpriteRenderer;
    SpriteRef sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    bool enabled = true;
    bool flipX = false, flipY = false;
};

}  // namespace zs

#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/object/component.h"

namespace zs {

// Text drawn in the world at its object's transform ("3D text").
class TextMesh : public ComponentT<TextMesh> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::TextMesh;
    enum class Anchor { MiddleCenter, MiddleLeft, MiddleRight, UpperCenter, LowerCenter };
    std::string text;
    Color color = Color::white();
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;   // pixels at design size; 0 = none
    float characterSize = 1;  // world units per 100 font pixels
    int fontSize = 40;
    int sortingOrder = 10;
    Anchor anchor = Anchor::MiddleCenter;
    bool enabled = true;
};

}  // namespace zs

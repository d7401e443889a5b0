#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"
#include "presentation/text_gradient_color.h"

namespace zs {

class RectTransform;

// Lights a menu button while the pointer is over it, so that a player with a
// mouse sees which button a click would press. Sits on the button itself:
// the button grows by `highlightGrowth` about its centre, with what is on it;
// its picture takes `highlightColor` (and `highlightSprite` when one is set);
// its label, the first text below it, takes `highlightOutline` and, through
// the label's TextGradientColor, `highlightGradient`. Leaving the button, or
// the button going away, gives back what they had.
class ButtonHighlight : public BehaviourT<ButtonHighlight> {
public:
    ButtonHighlight() = default;
    // A copy starts unlit: what the original keeps to give back is its own.
    ButtonHighlight(const ButtonHighlight& other);

    SpriteRef highlightSprite;
    float highlightGrowth = 1.06f;
    Color highlightColor{1, 0.96f, 0.86f, 1};
    Gradient highlightGradient{{{Color{1, 1, 0.85f, 1}, 0}, {Color{1, 0.8f, 0.3f, 1}, 1}}};
    Color highlightOutline{0.17f, 0.1f, 0.23f, 1};

    bool lit() const { return rest_.has_value(); }

    void OnPointerEnter() override;
    void OnPointerExit() override;
    void OnDisable() override;

private:
    struct Look {
        SpriteRef sprite;
        Color color;
        Gradient gradient;
        Color outline;
        Vec2 size;
        std::vector<std::pair<Ref<RectTransform>, Vec2>> children;  // and their places
    };
    std::optional<Look> rest_;
};

}  // namespace zs

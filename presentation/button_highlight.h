#pragma once

#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"
#include "presentation/text_gradient_color.h"

namespace zs {

// Highlights a classic-mode menu button while the pointer is over it: its
// "Text" child takes the first gradient and outline, its "Image" child the
// highlight sprite; leaving restores the second ones. Also holds the frame
// rate at 60.
class ButtonHighlight : public BehaviourT<ButtonHighlight> {
public:
    static constexpr const char* kTag = "ButtonHighlight";

    Ref<GameObject> hovered;
    SpriteRef highlightSprite;
    SpriteRef restSprite;
    Gradient highlightGradient;
    Gradient restGradient;
    Color highlightOutline{0, 0, 0, 1};
    Color restOutline{0, 0, 0, 1};

    void Awake() override;
    void OnPointerEnter() override;
    void OnPointerExit() override;

private:
    void apply(GameObject* button, const Gradient& gradient, const SpriteRef& sprite,
               Color outline);
};

}  // namespace zs

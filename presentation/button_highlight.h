#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"
#include "presentation/text_gradient_color.h"

namespace zs {

class Button;
class Image;
class Text;

// The lit look of one button, so that a player with a mouse sees which
// button a click would press. Lit, the button shows over its own picture a
// copy grown by `highlightGrowth` about its centre, tinted by
// `highlightColor` (and showing `highlightSprite` when one is set), drawn
// before what is on the button; its label, the first text below it, takes
// `highlightOutline` and, through a TextGradientColor, `highlightGradient`,
// except on the pictures named in `plainWordsOn`, where gold does not read.
// The button itself keeps its rectangle, so where a tap lands never changes.
// Put out, or switched off, everything is as it was (the copy is removed).
//
// A button whose own picture is invisible (a clear hit area over a card)
// lights the picture it lies on, its parent's.
class ButtonHighlight : public BehaviourT<ButtonHighlight> {
public:
    ButtonHighlight() = default;
    // A copy starts unlit: what the original keeps to give back is its own.
    ButtonHighlight(const ButtonHighlight& other);

    SpriteRef highlightSprite;
    float highlightGrowth = 1.06f;
    // Multiplies the copy's colours; white keeps them (a warm tint dulled the blue buttons).
    Color highlightColor{1, 1, 1, 1};
    Gradient highlightGradient{{{Color{1, 1, 0.85f, 1}, 0}, {Color{1, 0.8f, 0.3f, 1}, 1}}};
    Color highlightOutline{0.17f, 0.1f, 0.23f, 1};
    // Sprite paths of pictures on which the label keeps its own colour.
    std::vector<std::string> plainWordsOn;

    bool lit() const { return rest_.has_value(); }
    void light();
    void putOut();

    // While lit, the grown copy follows the picture (a switch that changes
    // its picture when clicked shows the new one).
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Look {
        Color outline;
        Color wordsColor;
        std::optional<Gradient> gradient;  // the label's own, when it has one
        Ref<TextGradientColor> addedGradient;
        Ref<Text> label;
    };
    GameObject* lookObject() const;
    void followPicture();

    std::optional<Look> rest_;
    Ref<GameObject> litPicture_;
};

// Follows the pointer for the whole scene: the clickable button under it is
// lit, one at a time, and goes out when the pointer leaves it. A button gets
// its highlight the first time the pointer comes over it, from
// `highlightFor` (null: the button takes none), so buttons built at any
// time, pop-ups made on demand among them, light alike.
//
// Touch screens have no hover: after a release nothing stays lit, and the
// light comes back only when the pointer moves with nothing pressed, as only
// a mouse does. The scene starts the same way, dark until the mouse moves.
class ButtonHighlighter : public BehaviourT<ButtonHighlighter> {
public:
    std::function<ButtonHighlight*(Button&)> highlightFor;

    ButtonHighlight* litNow() const { return lit_.get(); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    ButtonHighlight* underPointer() const;

    Ref<ButtonHighlight> lit_;
    bool quiet_ = true;
    Vec2 quietAt_{};
};

}  // namespace zs

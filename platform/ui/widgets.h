#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/behaviour.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/render/sprite.h"
#include "platform/text/text_layout.h"

namespace zs {

// The root of an interface tree: its sorting order puts it over or under
// other canvases. Interface objects are children of a canvas object and each
// carries a RectTransform.
class Canvas : public ComponentT<Canvas> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::Canvas;
    int sortingOrder = 0;
    bool enabled = true;
};

// Opacity for a whole subtree, and whether it takes pointer events.
class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::CanvasGroup;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};

class Image : public ComponentT<Image> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::Image;
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    SpriteRef sprite;
    SpriteRef overrideSprite;  // drawn instead of sprite when set
    Color color = Color::white();
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0 left/bottom/top-for-radial, 1 right/top
    float fillAmount = 1;
    bool raycastTarget = true;
    bool enabled = true;
    bool preserveAspect = false;

    SpriteRef activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
};

// A text in its RectTransform's box. Lines break at "\n"; with `wrap` also at
// spaces to the box's width, and with `bestFit` the size shrinks from
// fontSize a step at a time, down to minFontSize, until the text fits the
// box. Each line is aligned on its own; the lines together sit in the middle
// of the box's height. With `bottomColor` each line runs from `color` at the
// top of its letters to `bottomColor` at their foot, a vertical gradient;
// the text's opacity is `color`'s alone and the outline keeps its own colour.
class Text : public ComponentT<Text> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::Text;
    enum class Alignment { Left, Center, Right };
    std::string text;
    int fontSize = 28;
    Color color = Color::white();
    std::optional<Color> bottomColor;
    Alignment alignment = Alignment::Center;
    bool hasOutline = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineDistance = 2;
    bool raycastTarget = false;
    bool enabled = true;
    bool wrap = false;
    bool bestFit = false;
    int minFontSize = 10;

    // The text set in its box as it is drawn (design-screen pixels): its
    // lines, the size and whether it fits. Kept until the text, the settings,
    // the box or the measuring change, so asking every frame is cheap.
    const TextLayout& layout() const;
    // False when the text runs out of its box, even at minFontSize with bestFit.
    bool fits() const { return layout().fits; }
    // The font size drawn: fontSize, or less when bestFit shrank it.
    int fontSizeUsed() const;
    // The layout in a given box with the object's scale, as the draw list asks.
    const TextLayout& layoutIn(float boxWidth, float boxHeight, float scale) const;

private:
    struct LayoutCache {
        std::string text;
        TextLayoutSettings settings;
        uint64_t generation = 0;
        bool valid = false;
        TextLayout layout;
    };
    mutable LayoutCache cache_;
};

class Slider : public ComponentT<Slider> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::Slider;
    float minValue = 0, maxValue = 1, value = 0;
    Ref<GameObject> fillRect;  // an object with an Image drawn up to the value
    bool interactable = false;

    float normalizedValue() const {
        return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0;
    }
};

// A button: clicks call the listeners added at run time and the calls bound
// in the scene (a behaviour and the name of one of its operations). A copy
// of a button keeps its bound calls, not its run-time listeners.
class Button : public ComponentT<Button> {
public:
    Button() = default;
    Button(const Button& other)
        : ComponentT<Button>(other),
          interactable(other.interactable),
          boundCalls(other.boundCalls) {}

    struct BoundCall {
        Ref<Behaviour> target;
        std::string operation;
        Arg arg;
    };
    bool interactable = true;
    std::vector<BoundCall> boundCalls;

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    void bind(Behaviour* target, std::string operation, Arg arg = {}) {
        boundCalls.push_back({Ref<Behaviour>(target), std::move(operation), std::move(arg)});
    }
    // Runs every listener and bound call, as a click does.
    void click();

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace zs

#include "presentation/button_highlight.h"

#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace zs {

namespace {

// The label: the first text at or below the button (the button may be
// going inactive when its look is given back).
Text* labelOf(GameObject* button) {
    return button->getComponentInChildren<Text>(true);
}

}  // namespace

ButtonHighlight::ButtonHighlight(const ButtonHighlight& other)
    : BehaviourT<ButtonHighlight>(other),
      highlightSprite(other.highlightSprite),
      highlightGrowth(other.highlightGrowth),
      highlightColor(other.highlightColor),
      highlightGradient(other.highlightGradient),
      highlightOutline(other.highlightOutline) {}

void ButtonHighlight::OnPointerEnter() {
    if (lit()) return;
    GameObject* button = gameObject();
    Look rest{};
    if (auto* rect = button->getComponent<RectTransform>()) {
        // The children are placed from their anchors in the button: each
        // moves by its anchor's share of the growth, so it keeps its place
        // from the centre.
        rest.size = rect->sizeDelta;
        Vec2 grown = rect->sizeDelta * highlightGrowth;
        Vec2 growth = grown - rect->sizeDelta;
        rect->sizeDelta = grown;
        for (Transform* t : button->transform().children()) {
            auto* child = t->gameObject()->getComponent<RectTransform>();
            if (!child || child->anchorMin != child->anchorMax) continue;
            rest.children.emplace_back(Ref<RectTransform>(child), child->anchoredPosition);
            child->anchoredPosition.x -= (child->anchorMin.x - 0.5f) * growth.x;
            child->anchoredPosition.y -= (child->anchorMin.y - 0.5f) * growth.y;
        }
    }
    Image* picture = button->getComponent<Image>();
    if (picture) {
        rest.sprite = picture->sprite;
        rest.color = picture->color;
        if (highlightSprite) picture->sprite = highlightSprite;
        picture->color = highlightColor;
    }
    if (Text* label = labelOf(button)) {
        rest.outline = label->outlineColor;
        label->outlineColor = highlightOutline;
        if (auto* g = label->gameObject()->getComponent<TextGradientColor>()) {
            rest.gradient = g->gradientColor;
            g->gradientColor = highlightGradient;
        }
    }
    rest_ = rest;
}

void ButtonHighlight::OnPointerExit() {
    if (!lit()) return;
    Look rest = *rest_;
    rest_.reset();
    GameObject* button = gameObject();
    if (auto* rect = button->getComponent<RectTransform>()) rect->sizeDelta = rest.size;
    for (auto& [child, place] : rest.children)
        if (child) child->anchoredPosition = place;
    if (Image* picture = button->getComponent<Image>()) {
        picture->sprite = rest.sprite;
        picture->color = rest.color;
    }
    if (Text* label = labelOf(button)) {
        label->outlineColor = rest.outline;
        if (auto* g = label->gameObject()->getComponent<TextGradientColor>())
            g->gradientColor = rest.gradient;
    }
}

void ButtonHighlight::OnDisable() {
    // A button switched off under the pointer comes back unlit.
    OnPointerExit();
}

}  // namespace zs

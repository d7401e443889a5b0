#include "presentation/button_highlight.h"

#include "platform/core/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace zs {

namespace {

GameObject* child(GameObject* parent, const char* name) {
    Transform* t = parent->transform().find(name);
    return t ? t->gameObject() : nullptr;
}

// The tagged object at or above the one under the pointer.
GameObject* taggedUnderPointer() {
    for (GameObject* o = EventSystem::hoveredObject(); o;) {
        if (o->tag == ButtonHighlight::kTag) return o;
        Transform* parent = o->transform().parent();
        o = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace

void ButtonHighlight::Awake() {
    Time::setTargetFrameRate(60);
}

void ButtonHighlight::apply(GameObject* button, const Gradient& gradient, const SpriteRef& sprite,
                            Color outline) {
    if (GameObject* text = child(button, "Text")) {
        if (auto* g = text->getComponent<TextGradientColor>()) g->gradientColor = gradient;
        if (auto* t = text->getComponent<Text>()) t->outlineColor = outline;
    }
    if (sprite)
        if (GameObject* image = child(button, "Image"))
            if (auto* i = image->getComponent<Image>()) i->sprite = sprite;
}

void ButtonHighlight::OnPointerEnter() {
    GameObject* button = taggedUnderPointer();
    if (!button) return;
    hovered = Ref<GameObject>(button);
    apply(button, highlightGradient, highlightSprite, highlightOutline);
}

void ButtonHighlight::OnPointerExit() {
    if (!hovered) return;
    apply(hovered.get(), restGradient, restSprite, restOutline);
    hovered = nullptr;
}

}  // namespace zs

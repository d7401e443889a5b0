/*
 * On entering, finds the tagged button under the pointer, gives it the first gradient, outline and
 * sprite, and remembers it in `curobj`. On leaving, that same button gets the second set, which is
 * fixed and not what the button wore before.
 */
#include "presentation/onpoint_enter_classic.h"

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
        if (o->tag == OnpointEnterClassic::kTag) return o;
        Transform* parent = o->transform().parent();
        o = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace

void OnpointEnterClassic::Awake() {
    Time::setTargetFrameRate(60);
}

void OnpointEnterClassic::apply(GameObject* button, const Gradient& gradient,
                                const SpriteRef& sprite, Color outline) {
    // A missing child or component is skipped, and a null sprite leaves the image as it is.
    if (GameObject* text = child(button, "Text")) {
        if (auto* g = text->getComponent<TextGradientColor>()) g->gradientColor = gradient;
        if (auto* t = text->getComponent<Text>()) t->outlineColor = outline;
    }
    if (sprite)
        if (GameObject* image = child(button, "Image"))
            if (auto* i = image->getComponent<Image>()) i->sprite = sprite;
}

void OnpointEnterClassic::OnPointerEnter() {
    GameObject* button = taggedUnderPointer();
    if (!button) return;
    // Remembered because by the time of the exit the pointer may be over something else.
    curobj = Ref<GameObject>(button);
    apply(button, gradientColor1, onPointerEnterSprite, outline1);
}

void OnpointEnterClassic::OnPointerExit() {
    if (!curobj) return;
    apply(curobj.get(), gradientColor2, onPointerExitSprite, outline2);
    curobj = nullptr;
}

}  // namespace zs

/*
 * Builds the objects that scene compositions are made of, on the engine's components. The
 * interface helpers stack on each other: `object` makes the node, `uiObject` gives it a rectangle,
 * and `image`, `text` and `pictureButton` put widgets on that, while the world helpers go from
 * `object` to a sprite renderer. Pictures named by path are loaded through the shared store by
 * `sprite`. The functions hold no state of their own, except that `mainCamera` replaces the main
 * camera and `ensureSaveNotice` fills a shared instance that its next call tests.
 */
#include "scenes/scene_objects.h"

#include <algorithm>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/rect_transform.h"
#include "presentation/save_notice.h"

namespace zs {

GameObject* object(const std::string& name, GameObject* parent) {
    return Engine::get().createObject(name, parent ? &parent->transform() : nullptr);
}

// Both anchors sit on the parent's bottom left corner, which is why `at` counts from there. The
// pivot keeps its default.
GameObject* uiObject(const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* o = object(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return o;
}

SpriteRef sprite(const std::string& path) {
    return path.empty() ? SpriteRef() : ResourceStore::shared().loadSprite(path);
}

// Each call makes another camera object and hands it the main role; an earlier one is not removed
// here.
Camera* mainCamera(float orthographicSize) {
    GameObject* o = object("Main Camera", nullptr);
    o->transform().setLocalPosition({0, 0, -10});
    auto* camera = o->addComponent<Camera>();
    camera->orthographicSize = orthographicSize;
    Camera::setMain(camera);
    return camera;
}

GameObject* canvas(const std::string& name, int order, GameObject* parent) {
    GameObject* c = object(name, parent);
    c->addComponent<Canvas>()->sortingOrder = order;
    c->addComponent<RectTransform>()->sizeDelta = {Screen::kDesignWidth, Screen::kDesignHeight};
    return c;
}

Image* image(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
             const std::string& path, Taps taps) {
    Image* i = addImage(uiObject(name, parent, at, size), sprite(path));
    if (taps == Taps::PassThrough) i->raycastTarget = false;
    return i;
}

// The button shares its object with the image, so a caller can reach the picture through the
// button's game object.
Button* pictureButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                      const std::string& path) {
    return image(name, parent, at, size, path)->gameObject()->addComponent<Button>();
}

Image* addImage(GameObject* o, SpriteRef picture, Color color) {
    auto* i = o->addComponent<Image>();
    i->sprite = std::move(picture);
    i->color = color;
    return i;
}

Text* text(const std::string& name, GameObject* parent, Vec2 at, const std::string& value, int size,
           const TextStyle& style, Vec2 box) {
    return addText(uiObject(name, parent, at, box), value, size, style);
}

// Optional style fields are written only when given, so the component's own defaults survive
// otherwise.
Text* addText(GameObject* o, const std::string& value, int size, const TextStyle& style) {
    auto* t = o->addComponent<Text>();
    t->text = value;
    t->fontSize = size;
    t->hasOutline = style.outline;
    if (style.color) t->color = *style.color;
    if (style.outlineColor) t->outlineColor = *style.outlineColor;
    if (style.alignment) t->alignment = *style.alignment;
    t->wrap = style.wrap;
    t->bestFit = style.shrinkToFit;
    // Capped at the size itself: a text of size 10 gets 10, not the default floor of 12.
    t->minFontSize = std::min(size, style.minSize.value_or(defaultMinTextSize(size)));
    return t;
}

// Whole-number division rounds down: 28 gives 18, while 16 gives 10 and is raised to 12.
int defaultMinTextSize(int size) {
    return std::max(12, size * 2 / 3);
}

GameObject* spriteObject(const std::string& name, GameObject* parent, const std::string& path,
                         int order, float scale) {
    return spriteObject(name, parent, sprite(path), order, scale);
}

GameObject* spriteObject(const std::string& name, GameObject* parent, SpriteRef picture, int order,
                         float scale) {
    GameObject* o = object(name, parent);
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = std::move(picture);
    r->sortingOrder = order;
    o->transform().setLocalScale({scale, scale, 1});
    return o;
}

// The returned object has no renderer and keeps its own scale; the picture must be looked up on
// the child.
GameObject* facedObject(const std::string& name, GameObject* parent, const std::string& path,
                        int order, float scale) {
    GameObject* o = object(name, parent);
    spriteObject("face", o, path, order, scale);
    return o;
}

void ensureSaveNotice() {
    if (SaveNotice::instance) return;
    // Over every other canvas; it takes no taps, so what it covers still works.
    GameObject* root = canvas("SaveNoticeCanvas", 100);
    // Spans x 4 to 476 and y 2 to 46, a strip along the bottom of the screen.
    GameObject* panel = uiObject("SaveNoticePanel", root, {240, 24}, {472, 44});
    addImage(panel, nullptr, Color{0.12f, 0.08f, 0.18f, 0.88f})->raycastTarget = false;
    Text* line = text("SaveNoticeText", panel, {236, 22}, "", 16,
                      {.outline = false, .color = Color{1, 0.95f, 0.85f, 1}}, {456, 40});
    line->wrap = true;
    line->bestFit = true;
    // Replaces the 12 that `addText` works out for size 16, so a longer message can shrink further
    // before it overflows.
    line->minFontSize = 9;
    panel->setActive(false);
    // The notice lives on the canvas, not on the panel it is given, so hiding the panel leaves the
    // notice's own object active.
    auto* notice = root->addComponent<SaveNotice>();
    notice->panel = Ref<GameObject>(panel);
    notice->message = Ref<Text>(line);
    SaveNotice::instance = Ref<SaveNotice>(notice);
}

}  // namespace zs

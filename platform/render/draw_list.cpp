/*
 * Turns the scene into a flat list of draw items in painting order, plus a hash of that list.
 * build() first passes over the objects, collecting world sprites and texts, the canvases that
 * start a layer, and slider values. It then sorts the world items, and walks the canvases in their
 * order to append interface items on top. The slider values must be complete before the walks,
 * because walkCanvas reads them for fill images. collectPictures() is a separate pass that reports
 * pictures with their screen rectangles, including those of inactive objects.
 */
#include "platform/render/draw_list.h"
#include "platform/ui/canvas_layers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/prepared_pictures.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/rect_transform.h"

namespace zs {
namespace {

uint64_t key(ObjectId id) {
    // The generation is part of the key, so an object that reuses a slot does not match its
    // predecessor's entry.
    return (uint64_t(id.index) << 32) | id.generation;
}

// The pixel grid a camera without a scene camera object would give.
struct View {
    Vec3 eye{};
    // With a design height of 800 this is about 83.3 pixels per world unit.
    float ppu = Screen::kDesignHeight / (2 * 4.8f);
    Vec2 toScreen(Vec3 world) const {
        // The eye's position lands in the middle of the design screen.
        return {(world.x - eye.x) * ppu + Screen::kDesignWidth / 2,
                (world.y - eye.y) * ppu + Screen::kDesignHeight / 2};
    }
};

Color withAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

DrawItem::HAlign hAlignOf(Text::Alignment a) {
    switch (a) {
        case Text::Alignment::Left:
            return DrawItem::HAlign::Left;
        case Text::Alignment::Right:
            return DrawItem::HAlign::Right;
        default:
            return DrawItem::HAlign::Center;
    }
}

// FNV-1a over raw bytes, then a final mix.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void pod(const T& v) {
        // Hashes the value's memory as it is, so a type with padding bytes would bring undefined
        // content into the result.
        bytes(&v, sizeof v);
    }
    void f(float v) {
        if (v == 0) v = 0;  // -0 and 0 draw the same
        pod(v);
    }
    void color(Color c) { f(c.r), f(c.g), f(c.b), f(c.a); }
    uint64_t done() const {
        uint64_t x = h;
        // Multiplication carries differences only towards higher bits; the shifts bring them back
        // down into the low ones.
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        return x;
    }
};

}  // namespace

namespace {

void hashItem(Hasher& h, const DrawItem& i) {
    // The kind takes bit 0, so a kind above 1 would overlap the onCanvas bit. A kind of 1 on a
    // canvas and filled gives 1 + 2 + 16 = 19. The sorting order is left out of the hash: the
    // sequence of the items already expresses it.
    uint8_t flags =
        uint8_t(i.kind) | (i.onCanvas << 1) | (i.flipX << 2) | (i.flipY << 3) | (i.filled << 4);
    h.pod(flags);
    // The picture counts by its address, not its content, so hashes are comparable only within one
    // run, and a change inside the same sprite object does not show.
    const Sprite* sprite = i.sprite.get();
    h.pod(sprite);
    h.f(i.rect.x), h.f(i.rect.y), h.f(i.rect.width), h.f(i.rect.height);
    h.f(i.pivot.x), h.f(i.pivot.y), h.f(i.rotation);
    h.color(i.color);
    // Fill and text fields enter only when they are used, so unused values cannot make two equal
    // drawings look different.
    if (i.filled) {
        h.pod(i.fillMethod), h.pod(i.fillOrigin), h.f(i.fillAmount);
    }
    if (i.kind == DrawItem::Kind::Text) {
        // The length goes first, so the text's bytes cannot be confused with the fields that
        // follow.
        h.pod(i.text.size());
        h.bytes(i.text.data(), i.text.size());
        h.f(i.fontPx), h.pod(i.hAlign), h.pod(i.vAlign), h.f(i.outlinePx);
        h.color(i.outlineColor);
        // Hashing the presence too keeps a missing bottom colour apart from a present one.
        h.pod(i.bottomColor.has_value());
        if (i.bottomColor) h.color(*i.bottomColor);
    }
}

}  // namespace

uint64_t hashDrawItems(const std::vector<DrawItem>& items, Color background) {
    Hasher h;
    h.color(background);
    h.pod(items.size());
    for (const DrawItem& i : items) hashItem(h, i);
    return h.done();
}

uint64_t hashDrawItem(const DrawItem& item) {
    // Neither background nor item count is included, so the result is not comparable with
    // hashDrawItems for a list of one.
    Hasher h;
    hashItem(h, item);
    return h.done();
}

namespace {

View mainView(Color* background) {
    View view;
    // Black and the default view remain when there is no main camera or its object is inactive.
    // Callers that need no background pass null.
    if (background) *background = Color::black();
    if (Camera* camera = Camera::main(); camera && camera->gameObject()->activeInHierarchy()) {
        view.eye = camera->transform().position();
        // Uses the fixed design height, so item coordinates are in design pixels.
        view.ppu = Screen::kDesignHeight / (2 * camera->orthographicSize);
        if (background) *background = camera->backgroundColor;
    }
    return view;
}

// A world sprite's item; false when it has no area.
bool spriteItem(const GameObject& object, const SpriteRenderer& sr, const View& view,
                DrawItem& item) {
    const Transform& t = object.transform();
    Vec3 pos = t.position();
    Vec3 scale = t.lossyScale();
    // The sprite must not be empty here; callers check that first.
    Vec2 size = sr.sprite->worldSize();
    float w = size.x * std::fabs(scale.x) * view.ppu;
    float h = size.y * std::fabs(scale.y) * view.ppu;
    if (w <= 0 || h <= 0) return false;
    item.kind = DrawItem::Kind::Picture;
    item.sortingOrder = sr.sortingOrder;
    item.sprite = sr.sprite;
    item.pivot = view.toScreen(pos);
    Vec2 pv = sr.sprite->pivot;
    // Places the rectangle so that the sprite's pivot fraction falls on the object's position: a
    // width of 100 with pivot 0.5 at x 240 starts at 190.
    item.rect = {item.pivot.x - w * pv.x, item.pivot.y - h * pv.y, w, h};
    item.rotation = t.rotation();
    // Size uses the absolute scale, so mirroring is carried by the flags. A flipped sprite on a
    // negative scale cancels out and is drawn unflipped.
    item.flipX = sr.flipX != (scale.x < 0);
    item.flipY = sr.flipY != (scale.y < 0);
    item.color = sr.color;
    return true;
}

// An interface image's rectangle, narrowed when it keeps its picture's aspect.
Rect imageRect(const Image& image, const SpriteRef& sprite, Rect rect, Vec2 pivotFraction) {
    if (!image.preserveAspect || !sprite || sprite->heightPx <= 0) return rect;
    Vec2 pivot{rect.x + rect.width * pivotFraction.x, rect.y + rect.height * pivotFraction.y};
    float aspect = sprite->widthPx / sprite->heightPx;
    // The largest size of the picture's aspect that fits. In a 200 x 100 rectangle, aspect 1 gives
    // 100 x 100 and aspect 4 gives 200 x 50.
    float w = std::min(rect.width, rect.height * aspect);
    float h = w / aspect;
    // Shrinks around the pivot, which stays at the same screen point.
    return {pivot.x - w * pivotFraction.x, pivot.y - h * pivotFraction.y, w, h};
}

// The interface components of one object, found in one pass.
struct CanvasParts {
    const RectTransform* rect = nullptr;
    const Image* image = nullptr;
    const Text* text = nullptr;
    const CanvasGroup* group = nullptr;
    const Canvas* canvas = nullptr;
    explicit CanvasParts(const GameObject& object) {
        for (const auto& c : object.components()) {
            const Component* p = c.get();
            // The static casts rely on the role matching the class. The first component of each
            // kind wins, and a missing kind stays null.
            switch (p->drawRole()) {
                case DrawRole::RectTransform:
                    if (!rect) rect = static_cast<const RectTransform*>(p);
                    break;
                case DrawRole::Image:
                    if (!image) image = static_cast<const Image*>(p);
                    break;
                case DrawRole::Text:
                    if (!text) text = static_cast<const Text*>(p);
                    break;
                case DrawRole::CanvasGroup:
                    if (!group) group = static_cast<const CanvasGroup*>(p);
                    break;
                case DrawRole::Canvas:
                    if (!canvas) canvas = static_cast<const Canvas*>(p);
                    break;
                default:
                    break;
            }
        }
    }
};

const CanvasGroup* groupOf(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->drawRole() == DrawRole::CanvasGroup) return static_cast<const CanvasGroup*>(c.get());
    return nullptr;
}

}  // namespace

void DrawList::build() {
    items_.clear();
    sliderFills_.clear();
    View view = mainView(&background_);

    world_.clear();
    canvases_.clear();
    for (const auto& owned : Engine::get().objects()) {
        const GameObject& object = *owned;
        // The roles are checked before the (parent-walking) active test:
        // most objects draw nothing.
        bool active = false, checked = false;
        // Remembers the answer, so several drawn components on one object walk the parents once.
        auto isActive = [&] {
            if (!checked) active = object.activeInHierarchy(), checked = true;
            return active;
        };
        for (const auto& component : object.components()) {
            const Component* c = component.get();
            switch (c->drawRole()) {
                case DrawRole::SpriteRenderer: {
                    auto* sr = static_cast<const SpriteRenderer*>(c);
                    // The activity test comes last, so sprites ruled out by the cheaper checks
                    // never trigger it.
                    if (!sr->enabled || !sr->sprite || sr->color.a <= 0 || !isActive()) break;
                    DrawItem item;
                    if (!spriteItem(object, *sr, view, item)) break;
                    world_.push_back({sr->sortingOrder, object.transform().position().z,
                                      sr->creationSerial(), std::move(item)});
                    break;
                }
                case DrawRole::TextMesh: {
                    auto* tm = static_cast<const TextMesh*>(c);
                    if (!tm->enabled || tm->text.empty() || tm->color.a <= 0 || !isActive()) break;
                    const Transform& t = object.transform();
                    Vec3 pos = t.position();
                    // A font size of 50 with character size 1 makes 0.5 world units, about 42
                    // pixels at scale 1 and 83.3 pixels per unit.
                    float fontPx = tm->fontSize * tm->characterSize / 100 *
                                   std::fabs(t.lossyScale().y) * view.ppu;
                    if (fontPx <= 0) break;
                    DrawItem item;
                    item.kind = DrawItem::Kind::Text;
                    item.sortingOrder = tm->sortingOrder;
                    item.pivot = view.toScreen(pos);
                    // World text has no box: the rectangle is an empty one at the pivot, and the
                    // alignments say on which side of it the text lies.
                    item.rect = {item.pivot.x, item.pivot.y, 0, 0};
                    item.rotation = t.rotation();
                    item.color = tm->color;
                    item.text = tm->text;
                    item.fontPx = fontPx;
                    // Each listed anchor sets one axis and leaves the other at the item's default;
                    // other anchors leave both.
                    switch (tm->anchor) {
                        case TextMesh::Anchor::MiddleLeft:
                            item.hAlign = DrawItem::HAlign::Left;
                            break;
                        case TextMesh::Anchor::MiddleRight:
                            item.hAlign = DrawItem::HAlign::Right;
                            break;
                        case TextMesh::Anchor::UpperCenter:
                            item.vAlign = DrawItem::VAlign::Top;
                            break;
                        case TextMesh::Anchor::LowerCenter:
                            item.vAlign = DrawItem::VAlign::Bottom;
                            break;
                        default:
                            break;
                    }
                    if (tm->outlineWidth > 0) {
                        item.outlinePx = tm->outlineWidth;
                        item.outlineColor = tm->outlineColor;
                    }
                    world_.push_back(
                        {tm->sortingOrder, pos.z, tm->creationSerial(), std::move(item)});
                    break;
                }
                case DrawRole::Canvas: {
                    auto* canvas = static_cast<const Canvas*>(c);
                    // An enabled canvas that does not start a layer gets no entry here; walkCanvas
                    // draws it as part of the canvas around it.
                    if (canvas->enabled && isActive() && startsLayer(*canvas))
                        canvases_.push_back({canvas->sortingOrder, &object});
                    break;
                }
                case DrawRole::Slider: {
                    auto* slider = static_cast<const Slider*>(c);
                    if (!isActive()) break;
                    // Stored under the fill object's id, for walkCanvas to look up when it reaches
                    // that object. If two active sliders share a fill object, the later one's
                    // value stands.
                    if (GameObject* fill = slider->fillRect.get())
                        sliderFills_[key(fill->id())] =
                            std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
                    break;
                }
                default:
                    break;
            }
        }
    }

    // Painting order, where later items cover earlier ones: low orders first, then large z, then
    // the older component. The serial makes ties independent of the order in which objects are
    // visited.
    std::stable_sort(world_.begin(), world_.end(), [](const WorldEntry& a, const WorldEntry& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.z != b.z) return a.z > b.z;
        return a.serial < b.serial;
    });
    items_.reserve(world_.size() + 32);
    for (auto& e : world_) items_.push_back(std::move(e.item));

    // Equal orders in scene order, as the interface is hit-tested.
    std::stable_sort(
        canvases_.begin(), canvases_.end(),
        [](const CanvasEntry& a, const CanvasEntry& b) { return a.sortingOrder < b.sortingOrder; });
    for (const CanvasEntry& c : canvases_) {
        // Groups above a nested canvas still fade it.
        float alpha = 1;
        // Starts at the parent because walkCanvas applies the canvas object's own group. A group
        // at 0.5 above and one at 0.8 on the canvas give 0.4 in all.
        for (Transform* p = c.object->transform().parent(); p; p = p->parent())
            if (auto* group = groupOf(*p->gameObject())) alpha *= group->alpha;
        // A canvas is laid out against the whole design screen unless its parent has a rectangle
        // of its own.
        Rect parentRect{0, 0, Screen::kDesignWidth, Screen::kDesignHeight};
        if (Transform* p = c.object->transform().parent())
            if (auto* prt = CanvasParts(*p->gameObject()).rect) parentRect = prt->screenRect();
        walkCanvas(*c.object, alpha, c.sortingOrder, parentRect);
    }

    // Taken last, when the interface items have been appended too.
    hash_ = hashDrawItems(items_, background_);
}

void DrawList::walkCanvas(const GameObject& object, float alpha, int order,
                          const Rect& parentRect) {
    CanvasParts parts(object);
    // alpha is passed by value, so a group fades its own object and what lies below it but not its
    // siblings. At zero the whole branch is dropped.
    if (parts.group) alpha *= parts.group->alpha;
    if (alpha <= 0) return;
    Rect screen{0, 0, Screen::kDesignWidth, Screen::kDesignHeight};
    // An object without a RectTransform draws nothing itself and hands the full screen on to its
    // children.
    Rect rect = screen;
    if (const RectTransform* rt = parts.rect) {
        rect = rt->rectIn(parentRect);
        const Transform& t = object.transform();
        float rotation = t.rotation();
        Vec2 pivot{rect.x + rect.width * rt->pivot.x, rect.y + rect.height * rt->pivot.y};
        if (const Image* image = parts.image; image && image->enabled &&
                                              image->color.a * alpha > 0 && rect.width > 0 &&
                                              rect.height > 0) {
            DrawItem item;
            item.kind = DrawItem::Kind::Picture;
            item.onCanvas = true;
            item.sortingOrder = order;
            // With an empty sprite the item is still made and keeps the full rectangle.
            item.sprite = image->activeSprite();
            item.rect = imageRect(*image, item.sprite, rect, rt->pivot);
            item.pivot = pivot;
            item.rotation = rotation;
            item.color = withAlpha(image->color, alpha);
            if (image->type == Image::Type::Filled) {
                item.filled = true;
                item.fillMethod = image->fillMethod;
                item.fillOrigin = image->fillOrigin;
                item.fillAmount = std::clamp(image->fillAmount, 0.0f, 1.0f);
            }
            if (auto it = sliderFills_.find(key(object.id())); it != sliderFills_.end()) {
                // A plain image under a slider turns into a full horizontal fill first, so the
                // multiplication below works for both cases: a slider at 0.25 gives 0.25 on a
                // plain image and 0.125 on one already filled to 0.5.
                if (!item.filled) {
                    item.filled = true;
                    item.fillMethod = Image::FillMethod::Horizontal;
                    item.fillOrigin = 0;
                    item.fillAmount = 1;
                }
                item.fillAmount *= it->second;
            }
            // A fill of zero shows nothing, so no item is added.
            if (!item.filled || item.fillAmount > 0) items_.push_back(std::move(item));
        }
        // Added after the image, so text on the same object is painted over it.
        if (const Text* text = parts.text;
            text && text->enabled && !text->text.empty() && text->color.a * alpha > 0) {
            DrawItem item;
            item.kind = DrawItem::Kind::Text;
            item.onCanvas = true;
            item.sortingOrder = order;
            item.rect = rect;
            item.pivot = pivot;
            item.rotation = rotation;
            item.color = withAlpha(text->color, alpha);
            if (text->bottomColor) {
                // One opacity for the whole text, the one fades set.
                Color bottom = *text->bottomColor;
                bottom.a = text->color.a;
                item.bottomColor = withAlpha(bottom, alpha);
            }
            float scale = std::fabs(t.lossyScale().y);
            // The layout is made for the rectangle's size and the object's world scale; the item
            // takes the joined lines and the font size from it rather than from the component.
            const TextLayout& layout = text->layoutIn(rect.width, rect.height, scale);
            item.text = layout.joined();
            item.fontPx = layout.fontPx;
            item.hAlign = hAlignOf(text->alignment);
            if (text->hasOutline && text->outlineDistance > 0) {
                // Scaled along with the object: a distance of 2 at scale 0.5 gives 1 pixel.
                item.outlinePx = text->outlineDistance * scale;
                item.outlineColor = withAlpha(text->outlineColor, alpha);
            }
            if (item.fontPx > 0) items_.push_back(std::move(item));
        }
    }
    // Children come after their parent's own items and so cover them; among siblings the later one
    // lies on top.
    for (Transform* child : object.transform().children()) {
        const GameObject& c = *child->gameObject();
        // The own flag is enough, since the walk starts at an object active in the hierarchy and
        // enters only children that are switched on.
        if (!c.activeSelf()) continue;
        // A canvas inside this one with another order is drawn in its own
        // place in canvas order; a disabled one not at all.
        if (const Canvas* nested = CanvasParts(c).canvas;
            nested && (!nested->enabled || startsLayer(*nested)))
            continue;
        walkCanvas(c, alpha, order, parts.rect ? rect : screen);
    }
}

void DrawList::collectPictures(std::vector<PictureUse>& out) const {
    // Appends to out without clearing it or removing duplicates, so a picture used by several
    // objects appears several times. Renderers and images that are disabled or fully transparent
    // are reported as well.
    View view = mainView(nullptr);
    for (const auto& owned : Engine::get().objects()) {
        const GameObject& object = *owned;
        for (const auto& component : object.components()) {
            const Component* c = component.get();
            if (c->drawRole() == DrawRole::PreparedPictures) {
                // As this object's renderer or image would draw them; not shown now.
                const auto& listed = static_cast<const PreparedPictures*>(c)->sprites;
                if (auto* sr = object.getComponent<SpriteRenderer>()) {
                    // Works on a copy, so the listed sprites can be tried in turn with this
                    // renderer's settings while the scene's own renderer stays unchanged.
                    SpriteRenderer as = *sr;
                    for (const SpriteRef& s : listed) {
                        if (!s) continue;
                        as.sprite = s;
                        DrawItem item;
                        if (spriteItem(object, as, view, item))
                            out.push_back({s, item.rect, false});
                    }
                } else if (auto* image = object.getComponent<Image>()) {
                    // Reached only when the object has no SpriteRenderer. Both an image and a
                    // RectTransform are needed here, since the rectangle comes from the latter.
                    const RectTransform* rt = CanvasParts(object).rect;
                    if (!rt) continue;
                    Rect rect = rt->screenRect();
                    if (rect.width <= 0 || rect.height <= 0) continue;
                    for (const SpriteRef& s : listed)
                        if (s) out.push_back({s, imageRect(*image, s, rect, rt->pivot), false});
                }
            } else if (c->drawRole() == DrawRole::SpriteRenderer) {
                auto* sr = static_cast<const SpriteRenderer*>(c);
                if (!sr->sprite) continue;
                DrawItem item;
                if (spriteItem(object, *sr, view, item))
                    out.push_back({sr->sprite, item.rect, object.activeInHierarchy()});
            } else if (c->drawRole() == DrawRole::Image) {
                auto* image = static_cast<const Image*>(c);
                const RectTransform* rt = CanvasParts(object).rect;
                if (!rt) continue;
                Rect rect = rt->screenRect();
                if (rect.width <= 0 || rect.height <= 0) continue;
                // Both pictures are reported, whichever is showing, each with the rectangle its
                // own aspect would give.
                for (const SpriteRef& s : {image->sprite, image->overrideSprite})
                    if (s)
                        out.push_back(
                            {s, imageRect(*image, s, rect, rt->pivot), object.activeInHierarchy()});
            }
        }
    }
}

}  // namespace zs

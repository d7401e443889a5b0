#include "platform/render/draw_list.h"
#include "platform/ui/canvas_layers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/rect_transform.h"

namespace zs {
namespace {

uint64_t key(ObjectId id) {
    return (uint64_t(id.index) << 32) | id.generation;
}

// The pixel grid a camera without a scene camera object would give.
struct View {
    Vec3 eye{};
    float ppu = Screen::kDesignHeight / (2 * 4.8f);
    Vec2 toScreen(Vec3 world) const {
        return {(world.x - eye.x) * ppu + Screen::kDesignWidth / 2,
                (world.y - eye.y) * ppu + Screen::kDesignHeight / 2};
    }
};

struct WorldEntry {
    int sortingOrder;
    float z;
    uint64_t serial;
    DrawItem item;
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
        bytes(&v, sizeof v);
    }
    void f(float v) {
        if (v == 0) v = 0;  // -0 and 0 draw the same
        pod(v);
    }
    void color(Color c) { f(c.r), f(c.g), f(c.b), f(c.a); }
    uint64_t done() const {
        uint64_t x = h;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        return x;
    }
};

}  // namespace

uint64_t hashDrawItems(const std::vector<DrawItem>& items, Color background) {
    Hasher h;
    h.color(background);
    h.pod(items.size());
    for (const DrawItem& i : items) {
        uint8_t flags =
            uint8_t(i.kind) | (i.onCanvas << 1) | (i.flipX << 2) | (i.flipY << 3) | (i.filled << 4);
        h.pod(flags);
        const Sprite* sprite = i.sprite.get();
        h.pod(sprite);
        h.f(i.rect.x), h.f(i.rect.y), h.f(i.rect.width), h.f(i.rect.height);
        h.f(i.pivot.x), h.f(i.pivot.y), h.f(i.rotation);
        h.color(i.color);
        if (i.filled) {
            h.pod(i.fillMethod), h.pod(i.fillOrigin), h.f(i.fillAmount);
        }
        if (i.kind == DrawItem::Kind::Text) {
            h.pod(i.text.size());
            h.bytes(i.text.data(), i.text.size());
            h.f(i.fontPx), h.pod(i.hAlign), h.pod(i.vAlign), h.f(i.outlinePx);
            h.color(i.outlineColor);
        }
    }
    return h.done();
}

void DrawList::build() {
    items_.clear();
    sliderFills_.clear();

    View view;
    background_ = Color::black();
    if (Camera* camera = Camera::main(); camera && camera->gameObject()->activeInHierarchy()) {
        view.eye = camera->transform().position();
        view.ppu = Screen::kDesignHeight / (2 * camera->orthographicSize);
        background_ = camera->backgroundColor;
    }

    std::vector<WorldEntry> world;
    struct CanvasEntry {
        int sortingOrder;
        const GameObject* object;
    };
    std::vector<CanvasEntry> canvases;

    for (const auto& owned : Engine::get().objects()) {
        const GameObject& object = *owned;
        if (!object.activeInHierarchy()) continue;
        for (const auto& component : object.components()) {
            if (auto* sr = dynamic_cast<const SpriteRenderer*>(component.get())) {
                if (!sr->enabled || !sr->sprite || sr->color.a <= 0) continue;
                const Transform& t = object.transform();
                Vec3 pos = t.position();
                Vec3 scale = t.lossyScale();
                Vec2 size = sr->sprite->worldSize();
                float w = size.x * std::fabs(scale.x) * view.ppu;
                float h = size.y * std::fabs(scale.y) * view.ppu;
                if (w <= 0 || h <= 0) continue;
                DrawItem item;
                item.kind = DrawItem::Kind::Picture;
                item.sortingOrder = sr->sortingOrder;
                item.sprite = sr->sprite;
                item.pivot = view.toScreen(pos);
                Vec2 pv = sr->sprite->pivot;
                item.rect = {item.pivot.x - w * pv.x, item.pivot.y - h * pv.y, w, h};
                item.rotation = t.rotation();
                item.flipX = sr->flipX != (scale.x < 0);
                item.flipY = sr->flipY != (scale.y < 0);
                item.color = sr->color;
                world.push_back({sr->sortingOrder, pos.z, sr->creationSerial(), std::move(item)});
            } else if (auto* tm = dynamic_cast<const TextMesh*>(component.get())) {
                if (!tm->enabled || tm->text.empty() || tm->color.a <= 0) continue;
                const Transform& t = object.transform();
                Vec3 pos = t.position();
                float fontPx =
                    tm->fontSize * tm->characterSize / 100 * std::fabs(t.lossyScale().y) * view.ppu;
                if (fontPx <= 0) continue;
                DrawItem item;
                item.kind = DrawItem::Kind::Text;
                item.sortingOrder = tm->sortingOrder;
                item.pivot = view.toScreen(pos);
                item.rect = {item.pivot.x, item.pivot.y, 0, 0};
                item.rotation = t.rotation();
                item.color = tm->color;
                item.text = tm->text;
                item.fontPx = fontPx;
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
                world.push_back({tm->sortingOrder, pos.z, tm->creationSerial(), std::move(item)});
            } else if (auto* canvas = dynamic_cast<const Canvas*>(component.get())) {
                if (canvas->enabled && startsLayer(*canvas))
                    canvases.push_back({canvas->sortingOrder, &object});
            } else if (auto* slider = dynamic_cast<const Slider*>(component.get())) {
                if (GameObject* fill = slider->fillRect.get())
                    sliderFills_[key(fill->id())] =
                        std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
            }
        }
    }

    std::stable_sort(world.begin(), world.end(), [](const WorldEntry& a, const WorldEntry& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.z != b.z) return a.z > b.z;
        return a.serial < b.serial;
    });
    items_.reserve(world.size() + 32);
    for (auto& e : world) items_.push_back(std::move(e.item));

    // Equal orders in scene order, as the interface is hit-tested.
    std::stable_sort(
        canvases.begin(), canvases.end(),
        [](const CanvasEntry& a, const CanvasEntry& b) { return a.sortingOrder < b.sortingOrder; });
    for (const CanvasEntry& c : canvases) {
        // Groups above a nested canvas still fade it.
        float alpha = 1;
        for (Transform* p = c.object->transform().parent(); p; p = p->parent())
            if (auto* group = p->gameObject()->getComponent<CanvasGroup>()) alpha *= group->alpha;
        walkCanvas(*c.object, alpha, c.sortingOrder);
    }

    hash_ = hashDrawItems(items_, background_);
}

void DrawList::walkCanvas(const GameObject& object, float alpha, int order) {
    if (auto* group = object.getComponent<CanvasGroup>()) alpha *= group->alpha;
    if (alpha <= 0) return;
    if (auto* rt = object.getComponent<RectTransform>()) {
        Rect rect = rt->screenRect();
        const Transform& t = object.transform();
        float rotation = t.rotation();
        Vec2 pivot{rect.x + rect.width * rt->pivot.x, rect.y + rect.height * rt->pivot.y};
        if (auto* image = object.getComponent<Image>(); image && image->enabled &&
                                                        image->color.a * alpha > 0 &&
                                                        rect.width > 0 && rect.height > 0) {
            DrawItem item;
            item.kind = DrawItem::Kind::Picture;
            item.onCanvas = true;
            item.sortingOrder = order;
            item.sprite = image->activeSprite();
            item.rect = rect;
            if (image->preserveAspect && item.sprite && item.sprite->heightPx > 0) {
                float aspect = item.sprite->widthPx / item.sprite->heightPx;
                float w = std::min(rect.width, rect.height * aspect);
                float h = w / aspect;
                item.rect = {pivot.x - w * rt->pivot.x, pivot.y - h * rt->pivot.y, w, h};
            }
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
                if (!item.filled) {
                    item.filled = true;
                    item.fillMethod = Image::FillMethod::Horizontal;
                    item.fillOrigin = 0;
                    item.fillAmount = 1;
                }
                item.fillAmount *= it->second;
            }
            if (!item.filled || item.fillAmount > 0) items_.push_back(std::move(item));
        }
        if (auto* text = object.getComponent<Text>();
            text && text->enabled && !text->text.empty() && text->color.a * alpha > 0) {
            DrawItem item;
            item.kind = DrawItem::Kind::Text;
            item.onCanvas = true;
            item.sortingOrder = order;
            item.rect = rect;
            item.pivot = pivot;
            item.rotation = rotation;
            item.color = withAlpha(text->color, alpha);
            float scale = std::fabs(t.lossyScale().y);
            const TextLayout& layout = text->layoutIn(rect.width, rect.height, scale);
            item.text = layout.joined();
            item.fontPx = layout.fontPx;
            item.hAlign = hAlignOf(text->alignment);
            if (text->hasOutline && text->outlineDistance > 0) {
                item.outlinePx = text->outlineDistance * scale;
                item.outlineColor = withAlpha(text->outlineColor, alpha);
            }
            if (item.fontPx > 0) items_.push_back(std::move(item));
        }
    }
    for (Transform* child : object.transform().children()) {
        const GameObject& c = *child->gameObject();
        if (!c.activeSelf()) continue;
        // A canvas inside this one with another order is drawn in its own
        // place in canvas order; a disabled one not at all.
        if (auto* nested = c.getComponent<Canvas>();
            nested && (!nested->enabled || startsLayer(*nested)))
            continue;
        walkCanvas(c, alpha, order);
    }
}

}  // namespace zs

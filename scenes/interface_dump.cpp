#include "scenes/interface_dump.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object/game_object.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas_layers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace zs {

namespace {

using Json = nlohmann::ordered_json;

double tenth(float v) {
    double r = std::round(v * 10.0) / 10.0;
    return r == 0 ? 0.0 : r;
}

bool onScreen(const Rect& r) {
    return r.width > 0 && r.height > 0 && r.x < Screen::kDesignWidth && r.x + r.width > 0 &&
           r.y < Screen::kDesignHeight && r.y + r.height > 0;
}

// The button a tap on `target` would click: on it or the nearest above it.
const Button* buttonOver(const GameObject* target) {
    for (const Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        if (auto* b = t->gameObject()->getComponent<Button>()) return b;
    return nullptr;
}

struct Walk {
    Json list = Json::array();
    std::vector<std::string> path;
    // The elements listed, in drawing order, and where each one's entry is.
    std::vector<GameObject*> drawn;
    std::vector<size_t> layerOf;
    std::unordered_map<const GameObject*, size_t> index;
    size_t layer = 0;

    void visit(GameObject& o, const GameObject& root) {
        if (!o.activeSelf() || o.isDestroying()) return;
        if (&o != &root)
            if (auto* c = o.getComponent<Canvas>(); c && (!c->enabled || startsLayer(*c))) return;
        if (auto* g = o.getComponent<CanvasGroup>(); g && g->alpha <= 0) return;
        path.push_back(o.name);
        add(o);
        for (Transform* child : o.transform().children()) visit(*child->gameObject(), root);
        path.pop_back();
    }

    void add(GameObject& o) {
        auto* rect = o.getComponent<RectTransform>();
        if (!rect) return;
        auto* image = o.getComponent<Image>();
        auto* text = o.getComponent<Text>();
        auto* button = o.getComponent<Button>();
        bool picture = image && image->enabled && image->color.a > 0;
        bool words = text && text->enabled && !text->text.empty() && text->color.a > 0;
        if (!picture && !words && !button) return;
        Rect r = rect->screenRect();
        if (!onScreen(r)) return;
        Json e;
        e["name"] = o.name;
        std::string joined;
        for (const std::string& part : path) joined += (joined.empty() ? "" : "/") + part;
        e["path"] = joined;
        e["rect"] = {tenth(r.x), tenth(r.y), tenth(r.width), tenth(r.height)};
        if (words) {
            e["text"] = text->text;
            e["fits"] = text->fits();
        }
        index[&o] = drawn.size();
        drawn.push_back(&o);
        layerOf.push_back(layer);
        list.push_back(std::move(e));
    }

    // Whether `o` is `root` or inside it.
    static bool within(const GameObject* o, const GameObject* root) {
        for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == root) return true;
        return false;
    }

    // Where a text's letters are: the middle of its box, and the two ends
    // of its widest line, a little inside.
    static std::vector<Vec2> inkPoints(const Text& text, const Rect& r) {
        const TextLayout& shown = text.layout();
        float w = std::min(shown.width, r.width);
        float left = r.x + (r.width - w) / 2;
        if (text.alignment == Text::Alignment::Left) left = r.x;
        if (text.alignment == Text::Alignment::Right) left = r.x + r.width - w;
        float y = r.y + r.height / 2;
        constexpr float kInset = 3;
        std::vector<Vec2> points{{left + w / 2, y}};
        if (w > 2 * kInset) {
            points.push_back({left + kInset, y});
            points.push_back({left + w - kInset, y});
        }
        return points;
    }

    // What a tap lands on: `reachable` for a button (at its centre), and
    // `covered_by` when what takes the tap at a button's centre or on a
    // text's letters is drawn later on the same layer and is not part of
    // the element. A pop-up on a higher layer covers what is under it on
    // purpose; something later on the same layer covering it is a fault of
    // the drawing order.
    void hitTest() {
        for (size_t i = 0; i < drawn.size(); ++i) {
            GameObject* o = drawn[i];
            Json& e = list[i];
            auto* button = o->getComponent<Button>();
            auto* text = o->getComponent<Text>();
            if (!button && !e.contains("text")) continue;
            Rect r = o->getComponent<RectTransform>()->screenRect();
            Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
            std::vector<Vec2> points{centre};
            if (e.contains("text") && !button) points = inkPoints(*text, r);
            if (button) e["reachable"] = buttonOver(EventSystem::raycast(centre)) == button;
            for (Vec2 p : points) {
                GameObject* hit = EventSystem::raycast(p);
                if (!hit || within(hit, o)) continue;
                // A button's own label and picture are part of it.
                if (button && buttonOver(hit) == button) continue;
                auto at = index.find(hit);
                if (at == index.end() || at->second <= i || layerOf[at->second] != layerOf[i])
                    continue;
                e["covered_by"] = list[at->second]["path"];
                break;
            }
        }
    }
};

}  // namespace

Json interfaceElements() {
    Walk walk;
    for (GameObject* root : canvasLayers()) {
        walk.path.clear();
        walk.visit(*root, *root);
        ++walk.layer;
    }
    walk.hitTest();
    return std::move(walk.list);
}

}  // namespace zs

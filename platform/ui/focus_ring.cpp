#include "platform/ui/focus_ring.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas_layers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace zs {

namespace {

// Over every canvas the game builds.
constexpr int kFrameOrder = 30000;
// How far the frame stands off the button's rectangle, and its edges' widths.
constexpr float kMargin = 6;
constexpr float kDarkWidth = 9;
constexpr float kBrightWidth = 5;

struct State {
    std::function<bool()> taker;
    Ref<Button> focus;
    // The button last focused on each layer, to come back to when a pop-up
    // above it closes.
    std::vector<std::pair<Ref<GameObject>, Ref<Button>>> remembered;
    // The layers drawn at the last step, each with the step it came up in,
    // followed while keys are in use.
    std::vector<std::pair<Ref<GameObject>, uint64_t>> layers;
    uint64_t step = 0;
    Ref<GameObject> frame;
    bool keysInUse = false;
    bool overTaker = false;  // Tab brought the focus over the taker's keys
    bool visible = false;    // the focus showed at the end of the last step
    bool tookEnter = false;
};

State& state() {
    static State s;
    return s;
}

Vec2 centreOf(const Button& b) {
    const auto* rt = b.gameObject()->getComponent<RectTransform>();
    if (!rt) return {-1, -1};
    Rect r = rt->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

bool onScreen(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= Screen::kDesignWidth && p.y <= Screen::kDesignHeight;
}

// Whether a tap at the button's centre would click it.
bool reachable(const Button& b) {
    Vec2 c = centreOf(b);
    if (!onScreen(c)) return false;
    GameObject* hit = EventSystem::raycast(c);
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (auto* found = t->gameObject()->getComponent<Button>()) return found == &b;
    return false;
}

// The buttons of one layer in drawing order; nested layers are left to their own turn.
void collect(GameObject& o, const GameObject& root, std::vector<Button*>& out) {
    if (!o.activeSelf() || o.isDestroying()) return;
    if (&o != &root)
        if (auto* c = o.getComponent<Canvas>(); c && (!c->enabled || startsLayer(*c))) return;
    if (auto* b = o.getComponent<Button>(); b && EventSystem::isClickable(*b) && reachable(*b))
        out.push_back(b);
    for (Transform* child : o.transform().children()) collect(*child->gameObject(), root, out);
}

// The nearest button lying the arrow's way, within about 60 degrees of it;
// a button off to the side counts its sideways distance twice, so the one
// straight ahead wins.
Button* nearestToward(Button* from, Vec2 dir, const std::vector<Button*>& order) {
    Vec2 c = centreOf(*from);
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : order) {
        if (b == from) continue;
        Vec2 d = centreOf(*b);
        float ahead = (d.x - c.x) * dir.x + (d.y - c.y) * dir.y;
        float aside = std::fabs((d.x - c.x) * dir.y - (d.y - c.y) * dir.x);
        if (ahead < 1 || aside > 2 * ahead) continue;
        float score = ahead + 2 * aside;
        if (!best || score < bestScore) best = b, bestScore = score;
    }
    return best ? best : from;
}

// Each layer drawn now and the step it came up in, in drawing order.
void trackLayers(State& s) {
    ++s.step;
    std::vector<std::pair<Ref<GameObject>, uint64_t>> now;
    for (GameObject* root : canvasLayers()) {
        uint64_t since = s.step;
        for (auto& [seen, when] : s.layers)
            if (seen.get() == root) since = when;
        now.emplace_back(Ref<GameObject>(root), since);
    }
    s.layers = std::move(now);
}

// The front layer holding buttons, and its focus order: the one that came
// up last, of those that came up together the one drawn on top.
GameObject* frontLayer(State& s, std::vector<Button*>& order) {
    std::vector<size_t> byRecency(s.layers.size());
    for (size_t i = 0; i < byRecency.size(); ++i) byRecency[i] = i;
    std::stable_sort(byRecency.begin(), byRecency.end(), [&](size_t a, size_t b) {
        return s.layers[a].second != s.layers[b].second ? s.layers[a].second > s.layers[b].second
                                                        : a > b;
    });
    for (size_t i : byRecency)
        if (GameObject* root = s.layers[i].first.get()) {
            collect(*root, *root, order);
            if (!order.empty()) return root;
        }
    return nullptr;
}

Button* rememberedOn(State& s, GameObject* layer) {
    std::erase_if(s.remembered, [](auto& r) { return !r.first || !r.second; });
    for (auto& [root, button] : s.remembered)
        if (root.get() == layer) return button.get();
    return nullptr;
}

void remember(State& s, GameObject* layer, Button* button) {
    for (auto& [root, b] : s.remembered)
        if (root.get() == layer) {
            b = Ref<Button>(button);
            return;
        }
    s.remembered.emplace_back(Ref<GameObject>(layer), Ref<Button>(button));
}

// The frame: four dark edges under four bright ones, each a picture-less
// image (a rectangle of its colour).
GameObject* frame(State& s) {
    if (GameObject* f = s.frame.get(); f && !f->isDestroying()) return f;
    Engine& engine = Engine::get();
    GameObject* root = engine.createObject("FocusFrame");
    root->dontDestroyOnLoad();
    root->addComponent<Canvas>()->sortingOrder = kFrameOrder;
    root->addComponent<RectTransform>()->sizeDelta = {Screen::kDesignWidth, Screen::kDesignHeight};
    const Color dark{0.08f, 0.04f, 0.14f, 0.85f}, bright{1, 0.86f, 0.2f, 1};
    for (int k = 0; k < 8; ++k) {
        GameObject* edge = engine.createObject("FocusEdge", &root->transform());
        auto* rt = edge->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        auto* image = edge->addComponent<Image>();
        image->color = k < 4 ? dark : bright;
        image->raycastTarget = false;
    }
    s.frame = Ref<GameObject>(root);
    return root;
}

void placeFrame(State& s, const Button& b) {
    GameObject* root = frame(s);
    const auto* rt = b.gameObject()->getComponent<RectTransform>();
    Rect r = rt ? rt->screenRect() : Rect{};
    // Kept on the screen, so a button in a corner still shows its whole frame.
    const float inset = kDarkWidth / 2;
    float left = std::max(r.x - kMargin, inset);
    float right = std::min(r.x + r.width + kMargin, Screen::kDesignWidth - inset);
    float bottom = std::max(r.y - kMargin, inset);
    float top = std::min(r.y + r.height + kMargin, Screen::kDesignHeight - inset);
    float cx = (left + right) / 2, cy = (bottom + top) / 2;
    float w = right - left, h = top - bottom;
    size_t k = 0;
    for (Transform* child : root->transform().children()) {
        float t = k < 4 ? kDarkWidth : kBrightWidth;
        std::array<std::pair<Vec2, Vec2>, 4> edges{{
            {{cx, top}, {w + t, t}},
            {{cx, bottom}, {w + t, t}},
            {{left, cy}, {t, h + t}},
            {{right, cy}, {t, h + t}},
        }};
        auto* e = child->gameObject()->getComponent<RectTransform>();
        e->anchoredPosition = edges[k % 4].first;
        e->sizeDelta = edges[k % 4].second;
        ++k;
    }
    root->setActive(true);
}

void hideFrame(State& s) {
    if (GameObject* f = s.frame.get()) f->setActive(false);
    s.visible = false;
}

}  // namespace

void FocusRing::setArrowTaker(std::function<bool()> takes) {
    state().taker = std::move(takes);
}

GameObject* FocusRing::focused() {
    State& s = state();
    Button* b = s.focus.get();
    return s.visible && b ? b->gameObject() : nullptr;
}

bool FocusRing::tookEnterThisFrame() {
    return state().tookEnter;
}

GameObject* FocusRing::frameObject() {
    GameObject* f = state().frame.get();
    return f && f->activeSelf() ? f : nullptr;
}

void FocusRing::process() {
    State& s = state();
    s.tookEnter = false;
    if (Input::getMouseButtonDown(0)) s.keysInUse = s.overTaker = false;
    const bool tab = Input::getKeyDown(Key::Tab), previous = Input::getKeyDown(Key::Previous);
    const Vec2 step = Input::arrowStep();
    const bool arrow = step.x != 0 || step.y != 0;
    const bool enter = Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space);
    const bool taker = s.taker && s.taker();
    if (tab || previous)
        s.overTaker = taker;
    else if (arrow && taker)
        s.overTaker = false;
    if (tab || previous || arrow || enter || Input::getKeyDown(Key::Back)) s.keysInUse = true;
    if (!s.keysInUse) {
        s.layers.clear();
        return hideFrame(s);
    }
    trackLayers(s);
    if (taker && !s.overTaker) return hideFrame(s);

    std::vector<Button*> order;
    GameObject* layer = frontLayer(s, order);
    if (!layer) return hideFrame(s);
    auto has = [&](Button* b) {
        return b && std::find(order.begin(), order.end(), b) != order.end();
    };
    Button* current = s.focus.get();
    const bool inOrder = has(current);
    const bool moving = inOrder && s.visible;
    if (!inOrder) {
        Button* before = rememberedOn(s, layer);
        current = has(before) ? before : previous && !s.visible ? order.back() : order.front();
    } else if (moving) {
        auto at = std::find(order.begin(), order.end(), current) - order.begin();
        long n = long(order.size());
        if (tab) current = order[size_t((at + 1) % n)];
        if (previous) current = order[size_t((at + n - 1) % n)];
        if (arrow && !taker) current = nearestToward(current, step, order);
    }
    s.focus = Ref<Button>(current);
    remember(s, layer, current);
    placeFrame(s, *current);
    s.visible = true;
    if (enter && moving && !tab && !previous && !arrow) {
        s.tookEnter = true;
        EventSystem::setSelectedGameObject(current->gameObject());
        current->click();
    }
}

void FocusRing::reset() {
    state() = State{};
}

}  // namespace zs

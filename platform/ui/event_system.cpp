/*
 * Turns the pointer's position and button edges into hover, press, release and click calls on
 * objects. Each run of process finds the topmost interface object under the pointer, updates the
 * hover chain, then handles a press and after it a release. One shared state remembers the hover
 * chain, the press and the last hit test between frames, which is how a release is matched to its
 * press. Colliders in the scene get their own mouse calls, looked up through the main camera.
 */
#include "platform/ui/event_system.h"
#include "platform/ui/canvas_layers.h"

#include <algorithm>
#include <vector>

#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/object/behaviour.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace zs {

namespace {

struct State {
    std::vector<Ref<GameObject>> hovered;  // target first, then its ancestors
    Ref<GameObject> pressed;
    // Kept beside pressed because the two can differ: a behaviour on a child of the button takes
    // the press, while the click still belongs to the button.
    Ref<Button> pressedButton;
    Ref<GameObject> selected;
    Ref<GameObject> mouseDown;
    // The last hit test, reused while the pointer rests (see pointerTarget).
    bool haveLastHit = false;
    Vec2 lastPointer{};
    uint64_t lastHitFrame = 0;
    Ref<GameObject> lastHit;
};

// Frames a resting pointer reuses its hit test before testing again, so that
// objects moving under a still pointer are noticed within a tenth of a second.
constexpr uint64_t kRestingRetestFrames = 6;

State& state() {
    static State s;
    return s;
}

// Covers the groups above a layer's root, which search never sees because it only walks downwards
// from that root.
bool blocksAbove(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->getComponent<CanvasGroup>(); g && !g->blocksRaycasts)
            return true;
    return false;
}

bool isTarget(const GameObject& o, Vec2 p) {
    auto* rect = o.getComponent<RectTransform>();
    if (!rect) return false;
    auto* image = o.getComponent<Image>();
    auto* text = o.getComponent<Text>();
    bool takes = (image && image->enabled && image->raycastTarget) ||
                 (text && text->enabled && text->raycastTarget);
    return takes && rect->screenRect().contains(p.x, p.y);
}

// The last target in drawing order inside one layer.
void search(GameObject& o, const GameObject& root, Vec2 p, GameObject*& found) {
    // The object's own flag is enough here: layer roots are active in the hierarchy, and the walk
    // stops at the first inactive object.
    if (!o.activeSelf() || o.isDestroying()) return;
    if (&o != &root)
        if (auto* c = o.getComponent<Canvas>()) {
            // A disabled canvas takes its whole subtree out of the test. A canvas that starts a
            // layer is searched by raycast in its own turn.
            if (!c->enabled || startsLayer(*c)) return;
        }
    if (auto* g = o.getComponent<CanvasGroup>(); g && !g->blocksRaycasts) return;
    // Later finds overwrite earlier ones, so a child wins over its parent and a later sibling over
    // an earlier one.
    if (isTarget(o, p)) found = &o;
    for (Transform* child : o.transform().children()) search(*child->gameObject(), root, p, found);
}

template <class F>
void sendTo(GameObject* object, F&& call) {
    if (!object || object->isDestroying() || !object->activeInHierarchy()) return;
    // Handles are gathered first because a handler may add or remove components during the calls;
    // each one is checked again just before its call.
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : object->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    for (auto& r : receivers)
        if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) call(*b);
}

// Looks upwards from the target, so a hit on a label inside a button counts as a hit on the
// button.
Button* buttonFor(GameObject* target) {
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        if (auto* b = t->gameObject()->getComponent<Button>()) return b;
    return nullptr;
}

// The target must not be null. With no button or behaviour on it or above it, the target itself is
// returned.
GameObject* pressReceiver(GameObject* target) {
    for (Transform* t = &target->transform(); t; t = t->parent()) {
        GameObject* o = t->gameObject();
        if (o->getComponent<Button>() || o->getComponent<Behaviour>()) return o;
    }
    return target;
}

// Only differences between the old and new chains are reported. Moving from one child of a panel
// to another sends exit to the first and enter to the second, and the panel hears nothing.
void dispatchHover(GameObject* target) {
    State& s = state();
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        chain.emplace_back(t->gameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    std::vector<Ref<GameObject>> previous;
    previous.swap(s.hovered);
    // Stored before any handler runs, so hoveredObject already gives the new target inside them.
    s.hovered = chain;
    for (auto& o : previous)
        if (!contains(chain, o)) sendTo(o.get(), [](Behaviour& b) { b.OnPointerExit(); });
    for (auto& o : chain)
        if (!contains(previous, o)) sendTo(o.get(), [](Behaviour& b) { b.OnPointerEnter(); });
}

GameObject* colliderUnderPointer() {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Vec3 world = camera->screenToWorldPoint(Input::mousePosition());
    Collider2D* collider = Physics2D::overlapPoint(world.xy());
    return collider ? collider->gameObject() : nullptr;
}

}  // namespace

GameObject* EventSystem::raycast(Vec2 screen) {
    std::vector<GameObject*> layers = canvasLayers();
    for (size_t i = layers.size(); i-- > 0;) {
        // A blocked layer is skipped rather than ending the search, so layers beneath it can still
        // be hit.
        if (blocksAbove(*layers[i])) continue;
        GameObject* found = nullptr;
        search(*layers[i], *layers[i], screen, found);
        if (found) return found;
    }
    return nullptr;
}

bool EventSystem::isPointerOverInterface() {
    return raycast(Input::mousePosition().xy()) != nullptr;
}

GameObject* EventSystem::hoveredObject() {
    auto& hovered = state().hovered;
    return hovered.empty() ? nullptr : hovered.front().get();
}

GameObject* EventSystem::currentSelectedGameObject() {
    return state().selected.get();
}

void EventSystem::setSelectedGameObject(GameObject* object) {
    state().selected = Ref<GameObject>(object);
}

// One group with interactable off, on the button's object or anywhere above it, is enough to
// refuse the click.
bool EventSystem::isClickable(const Button& button) {
    if (!button.interactable) return false;
    for (const Transform* t = &button.transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->getComponent<CanvasGroup>(); g && !g->interactable)
            return false;
    return true;
}

// Needs no pointer position. Objects with the right name but no clickable button are passed over,
// so a later namesake can still be clicked.
bool EventSystem::clickButton(std::string_view objectName) {
    for (auto& object : Engine::get().objects()) {
        GameObject& o = *object;
        if (o.name != objectName || o.isDestroying() || !o.activeInHierarchy()) continue;
        if (auto* button = o.getComponent<Button>(); button && isClickable(*button)) {
            setSelectedGameObject(&o);
            button->click();
            return true;
        }
    }
    return false;
}

namespace {

// The interface object under the pointer. Walking every interface object is
// the costliest step of a frame, so a pointer at rest with no button edge
// reuses the last answer for a few frames.
GameObject* pointerTarget(State& s) {
    Vec2 pointer = Input::mousePosition().xy();
    bool edge = Input::getMouseButtonDown(0) || Input::getMouseButtonUp(0);
    GameObject* last = s.lastHit.get();
    // An empty last hit is a usable answer too. One whose object has gone or become inactive
    // forces a new test.
    bool lastStillThere = !s.lastHit.id().empty() ? last && last->activeInHierarchy() : true;
    // A hit tested in frame 100 serves up to frame 105 and is tested again in frame 106.
    if (s.haveLastHit && !edge && pointer == s.lastPointer && lastStillThere &&
        Time::frameCount() - s.lastHitFrame < kRestingRetestFrames)
        return last;
    GameObject* target = EventSystem::raycast(pointer);
    s.haveLastHit = true;
    s.lastPointer = pointer;
    s.lastHitFrame = Time::frameCount();
    s.lastHit = Ref<GameObject>(target);
    return target;
}

}  // namespace

void EventSystem::process() {
    State& s = state();
    GameObject* target = pointerTarget(s);
    // Hover goes first, so an object newly under the pointer gets its enter call before any press
    // call.
    dispatchHover(target);
    // Handlers may destroy objects: everything below goes through handles.
    Ref<GameObject> hit(target);
    Ref<Button> hitButton(buttonFor(target));

    if (Input::getMouseButtonDown(0)) {
        s.pressed = hit ? Ref<GameObject>(pressReceiver(hit.get())) : Ref<GameObject>();
        s.pressedButton = hitButton;
        sendTo(s.pressed.get(), [](Behaviour& b) { b.OnPointerDown(); });
        // Looked up whether or not the interface was hit, so one press can reach both an interface
        // object and a collider.
        s.mouseDown = Ref<GameObject>(colliderUnderPointer());
        sendTo(s.mouseDown.get(), [](Behaviour& b) { b.OnMouseDown(); });
    }
    if (Input::getMouseButtonUp(0)) {
        GameObject* released = s.pressed.get();
        Ref<Button> pressedButton = s.pressedButton;
        s.pressed = nullptr;
        s.pressedButton = nullptr;
        // Goes to the object that took the press, even if the pointer has since moved off it.
        sendTo(released, [](Behaviour& b) { b.OnPointerUp(); });
        Button* button = hitButton.get();
        // A click needs press and release on the same button, so sliding off before letting go
        // cancels it. The active check comes after OnPointerUp, whose handler may have hidden the
        // button.
        if (button && button == pressedButton.get() && button->gameObject()->activeInHierarchy() &&
            isClickable(*button)) {
            setSelectedGameObject(button->gameObject());
            button->click();
        }
        GameObject* down = s.mouseDown.get();
        s.mouseDown = nullptr;
        sendTo(down, [](Behaviour& b) { b.OnMouseUp(); });
    }
}

// Also forgets the last hit test, so the next process call tests afresh.
void EventSystem::reset() {
    state() = State{};
}

}  // namespace zs

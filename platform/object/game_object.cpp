/*
 * Carries changes of activity down the object tree and routes components and named messages. An
 * object counts as active only when its own flag and those of its ancestors are on, so setActive
 * and re-parenting compare that state before and after a change. Only a real difference is passed
 * on to the engine, behaviour by behaviour, parent before children.
 */
#include "platform/object/game_object.h"

#include <algorithm>

#include "platform/core/arg.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/object/behaviour.h"

namespace zs {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    // Must be read before the flag changes. Under an inactive parent, switching a child on gives
    // false before and false after, so nothing is notified.
    bool wasActive = activeInHierarchy();
    active_ = active;
    hierarchyActiveChanged(wasActive);
}

void GameObject::hierarchyActiveChanged(bool wasActive) {
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) propagateActive(nowActive);
}

void GameObject::propagateToChildren(bool nowActive) {
    // A copy, so a child list that changes during the notifications does not disturb this loop.
    std::vector<Transform*> children = transform_.children();
    for (Transform* child : children)
        if (child->gameObject()->active_) child->gameObject()->propagateActive(nowActive);
}

// Children whose own flag is off stay inactive whatever their parent does.
void GameObject::propagateActive(bool nowActive) {
    Engine& engine = Engine::get();
    for (auto& c : components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            if (nowActive) {
                engine.behaviourActivated(b);
            } else {
                engine.behaviourDeactivated(b);
                b->stopAllRoutines();  // a deactivated object's routines end
            }
        }
    propagateToChildren(nowActive);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and id are set before the engine hears of the behaviour.
    raw->owner_ = this;
    Registry::add(raw);
    components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) Engine::get().behaviourAttached(b);
}

void GameObject::removeComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    Registry::remove(component->id());
    // Held until the function returns, so the destructor runs after the component has left both
    // the registry and the list.
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
}

bool GameObject::sendMessage(std::string_view name) {
    return sendMessage(name, Arg{});
}

bool GameObject::sendMessage(std::string_view name, const Arg& arg) {
    bool handled = false;
    // Handles rather than pointers: a receiver freed by an earlier call tests empty and is
    // skipped.
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    for (auto& r : receivers)
        if (Behaviour* b = r.get()) handled = b->callByName(name, arg) || handled;
    if (!handled)
        Log::info("SendMessage \"" + std::string(name) + "\" has no receiver on " + this->name);
    return handled;
}

}  // namespace zs

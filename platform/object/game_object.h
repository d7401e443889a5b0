#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/object/transform.h"

namespace zs {

class Behaviour;
struct Arg;

// A scene object: name, tag, active flag, a transform and its components.
// Objects are created and destroyed through the Engine, never by hand.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Survives scene loads (only meaningful on a root object).
    void dontDestroyOnLoad() { survivesSceneLoad_ = true; }
    bool survivesSceneLoad() const { return survivesSceneLoad_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void removeComponent(Component* component);

    // Calls the operation registered under `name` on every behaviour of this
    // object. Returns false (and logs) when none has it.
    bool sendMessage(std::string_view name);
    bool sendMessage(std::string_view name, const Arg& arg);

private:
    friend class Engine;
    friend class Transform;
    void attach(std::unique_ptr<Component> component);
    void hierarchyActiveChanged(bool wasActive);
    void propagateActive(bool nowActive);
    void propagateToChildren(bool nowActive);

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject()->collectInChildren<T>(out, includeInactive);
    }

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool survivesSceneLoad_ = false;
    size_t engineIndex_ = 0;  // position in the engine's object list
};

inline Transform& Component::transform() const {
    return owner_->transform();
}

}  // namespace zs

#pragma once

#include <memory>

#include "platform/object/object.h"

namespace zs {

class GameObject;
class Transform;

// Something attached to a scene object. Components are owned by their object.
class Component : public Object {
public:
    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    // A copy with the same field values, for template copies.
    virtual std::unique_ptr<Component> clone() const = 0;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
};

// Gives a concrete component its clone(): `class Foo : public ComponentT<Foo>`.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace zs

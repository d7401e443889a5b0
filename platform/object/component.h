#pragma once

#include <cstdint>
#include <memory>

#include "platform/object/object.h"

namespace zs {

class GameObject;
class Transform;

// What the draw list needs to know about a component. Components that are
// drawn or shape a drawing carry their role, so that the per-frame walk
// switches on it instead of trying a cast for every kind.
enum class DrawRole : uint8_t {
    None,
    SpriteRenderer,
    TextMesh,
    Canvas,
    CanvasGroup,
    RectTransform,
    Image,
    Text,
    Slider,
    PreparedPictures
};

// Something attached to a scene object. Components are owned by their object.
class Component : public Object {
public:
    GameObject* gameObject() const { return owner_; }
    // The role of this component's class (or of the drawn class it derives from).
    DrawRole drawRole() const { return drawRole_; }
    Transform& transform() const;

    // A copy with the same field values, for template copies.
    virtual std::unique_ptr<Component> clone() const = 0;

protected:
    DrawRole drawRole_ = DrawRole::None;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
};

// Gives a concrete component its clone(): `class Foo : public ComponentT<Foo>`.
// A class that declares `static constexpr DrawRole kDrawRole` gets that role.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    ComponentT() {
        if constexpr (requires { Derived::kDrawRole; }) this->drawRole_ = Derived::kDrawRole;
    }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace zs

#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>

#include "platform/object/object.h"

namespace zs {

// A non-owning handle to an object or component. It tests empty once its
// target has been freed (at the end of the frame of a Destroy, or at once for
// an immediate destroy) and can never reach a reused slot.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? target->id() : ObjectId{}) {}
    Ref(T& target) : id_(target.id()) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other)
        : id_(Registry::remapped(other.id())) {}

    // Copy construction follows a template copy's remap table, so handles
    // inside a copied subtree point into the copy.
    Ref(const Ref& other) : id_(Registry::remapped(other.id_)) {}
    Ref& operator=(const Ref& other) = default;
    Ref& operator=(std::nullptr_t) {
        id_ = {};
        return *this;
    }

    T* get() const { return static_cast<T*>(Registry::get(id_)); }
    T* operator->() const {
        T* p = get();
        assert(p && "access through an empty handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }

    ObjectId id() const { return id_; }
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* p) const { return get() == p; }

private:
    ObjectId id_{};
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace zs

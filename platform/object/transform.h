#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace zs {

class GameObject;

// Placement of a scene object: local position, scale and rotation about z,
// relative to the parent. The hierarchy's raw pointers are kept consistent by
// the engine (a destroyed object leaves its parent's child list at once).
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    float localRotation() const { return localRotation_; }  // degrees about z
    void setLocalRotation(float degrees) { localRotation_ = degrees; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 lossyScale() const;
    float rotation() const;  // world degrees about z
    void setRotation(float worldDegrees);

    // Maps a point in this transform's local space to world space, and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;
    // A child by name; "a/b" walks down a path. Inactive children count.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    bool isChildOf(const Transform& other) const;
    const std::vector<Transform*>& children() const { return children_; }

private:
    friend class Engine;
    friend class GameObject;
    void detach();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
};

}  // namespace zs

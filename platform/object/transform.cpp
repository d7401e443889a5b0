/*
 * Converts between local and world placement by recursing through the parents, and edits the
 * parent and child links. Only local values are stored; world position, scale and rotation are
 * computed on each request, so moving a parent needs no update below it. Re-parenting goes through
 * setParent, which also reports a change of activity to the owning object.
 */
#include "platform/object/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"

namespace zs {

namespace {
Vec3 rotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
Vec3 safeDivide(Vec3 v, Vec3 s) {
    // An axis with zero scale gives 0 instead of infinity or NaN.
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}
}  // namespace

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotation, then offset. With scale 2, rotation 90 and offset (1, 0), the point
    // (1, 0) becomes (2, 0), then (0, 2), then (1, 2).
    Vec3 p = localPosition_ + rotateZ(local.scaled(localScale_), localRotation_);
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes the outermost ancestor first, then this transform's steps in reverse order: offset,
    // rotation, scale.
    Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    return safeDivide(rotateZ(inParent - localPosition_, -localRotation_), localScale_);
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Vec3 Transform::lossyScale() const {
    // Multiplied axis by axis; rotations between the levels do not enter.
    return parent_ ? parent_->lossyScale().scaled(localScale_) : localScale_;
}

float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::setRotation(float worldDegrees) {
    localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

void Transform::detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->isChildOf(*this))) return;  // no cycles
    bool wasActive = owner_->activeInHierarchy();
    // World values are taken while the old parent is still linked, since they are computed through
    // it.
    Vec3 worldPos = position();
    Vec3 worldScale = lossyScale();
    float worldRot = rotation();
    detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5. Without
        // worldPositionStays the local values stay and the world placement follows the new parent.
        localScale_ = parent_ ? safeDivide(worldScale, parent_->lossyScale()) : worldScale;
        setRotation(worldRot);
    }
    owner_->hierarchyActiveChanged(wasActive);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
    // An empty path returns this transform; a missing step ends the walk with null. Among children
    // of equal name the first wins.
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->owner_->name == name) {
                next = child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts the other siblings: in a, b, c, moving a to 2
    // gives b, c, a.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::setAsLastSibling() {
    // Relies on the clamp in setSiblingIndex to cut this down to the end of the list.
    setSiblingIndex(1 << 30);
}

bool Transform::isChildOf(const Transform& other) const {
    // Starts at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace zs

/*
 * Finds the colliders under a world point by testing those of the engine's objects in turn,
 * without a spatial index. Hits are collected with their sorting keys and then ordered topmost
 * first; overlapPoint takes the front of that list.
 */
#include "platform/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/render/sprite_renderer.h"

namespace zs {

bool BoxCollider2D::containsWorldPoint(Vec2 world) const {
    Vec3 centre = transform().transformPoint({offset.x, offset.y, 0});
    Vec3 scale = transform().lossyScale();
    // The box stays aligned with the world axes; rotation only affects where the offset puts the
    // centre. The absolute value keeps a mirrored object's extents positive.
    float halfW = std::abs(size.x * scale.x) / 2, halfH = std::abs(size.y * scale.y) / 2;
    return std::abs(world.x - centre.x) <= halfW && std::abs(world.y - centre.y) <= halfH;
}

bool CircleCollider2D::containsWorldPoint(Vec2 world) const {
    Vec3 centre = transform().transformPoint({offset.x, offset.y, 0});
    Vec3 scale = transform().lossyScale();
    // The larger axis decides, so the shape stays a circle: radius 0.5 at scale (2, 3) gives 1.5.
    float r = radius * std::max(std::abs(scale.x), std::abs(scale.y));
    float dx = world.x - centre.x, dy = world.y - centre.y;
    return dx * dx + dy * dy <= r * r;
}

namespace {
struct Hit {
    Collider2D* collider;
    int sortingOrder;
    float z;
};

int sortingOrderOf(const GameObject& object) {
    // The object's own sprite decides, else the first direct child that has one; deeper
    // descendants are not searched.
    if (auto* sprite = object.getComponent<SpriteRenderer>()) return sprite->sortingOrder;
    for (Transform* child : object.transform().children())
        if (auto* sprite = child->gameObject()->getComponent<SpriteRenderer>())
            return sprite->sortingOrder;
    return 0;
}
}  // namespace

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 world) {
    std::vector<Hit> hits;
    const auto& objects = Engine::get().objects();
    for (const auto& object : objects) {
        GameObject& o = *object;
        for (auto& c : o.components()) {
            auto* collider = dynamic_cast<Collider2D*>(c.get());
            if (!collider || !collider->enabled || o.isDestroying()) continue;
            if (!o.activeInHierarchy() || !collider->containsWorldPoint(world)) continue;
            hits.push_back({collider, sortingOrderOf(o), o.transform().position().z});
        }
    }
    // Reverse of painting order: high orders first, then small z. Stable, so full ties keep the
    // engine's object order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.z < b.z;
    });
    std::vector<Collider2D*> out;
    for (auto& h : hits) out.push_back(h.collider);
    return out;
}

Collider2D* Physics2D::overlapPoint(Vec2 world) {
    auto all = overlapPointAll(world);
    return all.empty() ? nullptr : all.front();
}

}  // namespace zs

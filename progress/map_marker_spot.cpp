#include "progress/map_marker_spot.h"

#include <algorithm>
#include <cmath>

#include "progress/progress.h"

namespace zs {

namespace {

// How close the marker must be to a button to stand on it (the flight after
// a win passes between buttons: the pin keeps its place until it lands).
constexpr float kOnButton = 0.05f;
// Air between the pin and the button beside it.
constexpr float kGap = 0.04f;

}  // namespace

MapRect MapMarkerSpot::buttonRect(Vec2 button) {
    return {{button.x - kButtonHalfWidth, button.y - kButtonBelow},
            {button.x + kButtonHalfWidth, button.y + kButtonAbove}};
}

MapRect MapMarkerSpot::pinSweep(Vec2 marker, Vec2 pinLocal) {
    MapRect out{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    // The bob moves the pin up and grows it: its extremes are the corners of
    // the clip's range.
    for (float bob : {kBobRest, kBobHigh})
        for (float scale : {1.0f, kBobGrowth}) {
            Vec2 centre{marker.x + scale * pinLocal.x, marker.y + bob + scale * pinLocal.y};
            Vec2 half{scale * kPinHalfSize.x, scale * kPinHalfSize.y};
            out.min = {std::min(out.min.x, centre.x - half.x),
                       std::min(out.min.y, centre.y - half.y)};
            out.max = {std::max(out.max.x, centre.x + half.x),
                       std::max(out.max.y, centre.y + half.y)};
        }
    return out;
}

Vec2 MapMarkerSpot::pinLocalFor(const std::vector<Vec2>& buttons, size_t index, float mapLeft,
                                float mapRight) {
    if (index >= buttons.size()) return {0, kPinHalfSize.y};
    const Vec2 at = buttons[index];
    // Away from the road ahead: the next level, or the one before the last.
    const size_t neighbour =
        index + 1 < buttons.size() ? index + 1 : (index > 0 ? index - 1 : index);
    const float away = buttons[neighbour].x >= at.x ? -1.0f : 1.0f;
    const float beside = kButtonHalfWidth + kPinHalfSize.x * kBobGrowth + kGap;
    std::vector<Vec2> spots;  // pin centres at rest, from the button, best first
    for (float dy : {0.3f, 0.15f, 0.0f, -0.15f, -0.3f})
        for (float side : {away, -away}) spots.push_back({side * beside, dy});
    spots.push_back({0, kButtonAbove + kPinHalfSize.y + kGap});
    auto local = [](Vec2 spot) { return Vec2{spot.x, spot.y - kBobRest}; };
    for (Vec2 spot : spots) {
        const MapRect sweep = pinSweep(at, local(spot));
        if (sweep.min.x < mapLeft || sweep.max.x > mapRight) continue;
        if (std::none_of(buttons.begin(), buttons.end(),
                         [&](Vec2 b) { return sweep.overlaps(buttonRect(b)); }))
            return local(spot);
    }
    return local(spots.front());
}

void MapMarkerSpot::LateUpdate() {
    const Vec2 at = transform().position().xy();
    Progress* progress = Progress::instance.get();
    GameObject* p = pin.get();
    if (!progress || !p ||
        (std::abs(at.x - placedAt_.x) < 1e-4f && std::abs(at.y - placedAt_.y) < 1e-4f))
        return;
    std::vector<Vec2> buttons;
    buttons.reserve(progress->buttons.size());
    size_t on = buttons.max_size();
    for (const Ref<GameObject>& b : progress->buttons) {
        if (!b) continue;
        const Vec2 c = b->transform().position().xy();
        if (std::abs(c.x - at.x) < kOnButton && std::abs(c.y - at.y) < kOnButton)
            on = buttons.size();
        buttons.push_back(c);
    }
    // Until the marker first stands on a button (a first visit places it on
    // level 1 a moment after the map opens) the pin is not shown.
    if (on >= buttons.size()) {
        if (!placed_) p->setActive(false);
        return;
    }
    placedAt_ = at;
    placed_ = true;
    p->setActive(true);
    const Vec2 local = pinLocalFor(buttons, on, mapLeft, mapRight);
    const Vec3 was = p->transform().localPosition();
    p->transform().setLocalPosition({local.x, local.y, was.z});
}

}  // namespace zs

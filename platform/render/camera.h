#pragma once

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace zs {

// The orthographic camera. The screen is the 480 x 800 design screen (the
// backend fits it into the window), origin at the bottom left, in pixels.
class Camera : public ComponentT<Camera> {
public:
    float orthographicSize = 4.8f;  // half the visible height in world units
    Color backgroundColor{0.1f, 0.1f, 0.15f, 1};

    static Camera* main();
    static void setMain(Camera* camera) { main_ = Ref<Camera>(camera); }

    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    float pixelsPerUnit() const;

private:
    static inline Ref<Camera> main_;
};

}  // namespace zs

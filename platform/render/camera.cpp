/*
 * Converts between screen pixels and world units, with the camera's position at the screen centre,
 * and keeps a handle to the main camera.
 */
#include "platform/render/camera.h"

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/render/screen.h"

namespace zs {

Camera* Camera::main() {
    // Once the remembered camera is freed the handle tests empty and a new search runs.
    if (Camera* c = main_.get()) return c;
    Camera* found = Engine::get().findObjectOfType<Camera>();
    main_ = Ref<Camera>(found);
    return found;
}

float Camera::pixelsPerUnit() const {
    // A height of 800 and a size of 4.8 give 800 / 9.6, about 83.3 pixels per unit.
    return Screen::height() / (2 * orthographicSize);
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec3 eye = transform().position();
    float ppu = pixelsPerUnit();
    return {eye.x + (screen.x - Screen::width() / 2) / ppu,
            eye.y + (screen.y - Screen::height() / 2) / ppu, screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 eye = transform().position();
    float ppu = pixelsPerUnit();
    return {(world.x - eye.x) * ppu + Screen::width() / 2,
            (world.y - eye.y) * ppu + Screen::height() / 2, world.z};
}

}  // namespace zs

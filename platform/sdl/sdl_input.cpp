#include "platform/sdl/sdl_input.h"

#include "platform/input/input.h"
#include "platform/sdl/sdl_painter.h"

namespace zs {

Vec2 SdlInput::toDesign(SDL_Window* window, float x, float y, bool normalised) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (normalised) x *= float(w), y *= float(h);
    SDL_FPoint p = DesignFit::of(float(w), float(h)).toDesign(x, y);
    return {p.x, p.y};
}

void SdlInput::press(Vec2 position, bool down) {
    position_ = position;
    if (down == held_) return;
    held_ = down;
    edges_.push_back({position, down});
}

void SdlInput::handle(const SDL_Event& e, SDL_Window* window) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; the finger events below serve them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (fingerDown_) break;
            press(toDesign(window, float(e.button.x), float(e.button.y), false),
                  e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
            position_ = toDesign(window, float(e.motion.x), float(e.motion.y), false);
            break;
        case SDL_FINGERDOWN:
            if (fingerDown_ || held_) break;
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            press(toDesign(window, e.tfinger.x, e.tfinger.y, true), true);
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_)
                position_ = toDesign(window, e.tfinger.x, e.tfinger.y, true);
            break;
        case SDL_FINGERUP:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
            fingerDown_ = false;
            press(toDesign(window, e.tfinger.x, e.tfinger.y, true), false);
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) ++backPresses_;
            break;
        default:
            break;
    }
}

void SdlInput::beforeFrame() {
    if (!edges_.empty()) {
        Edge edge = edges_.front();
        edges_.pop_front();
        // The frame of a press or release sees the pointer where it happened.
        Input::setPointer(edge.position, edge.pressed);
    } else {
        Input::setPointer(position_, held_);
    }
    if (backPresses_ > 0) {
        --backPresses_;
        Input::pressBack();
    }
}

void SdlInput::reset() {
    edges_.clear();
    held_ = fingerDown_ = false;
    backPresses_ = 0;
}

}  // namespace zs

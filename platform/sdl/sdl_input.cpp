/*
 * Translates SDL events into pointer edges and key presses, then feeds them to Input a frame at a
 * time. Events go through handle(), which updates the latest pointer state and fills two queues;
 * beforeFrame() drains them, so it runs once ahead of each frame, after that frame's events. Mouse
 * and touch share one pointer, and whichever is holding it locks the other out. Opened controllers
 * are owned here, keyed by SDL's instance id.
 */
#include "platform/sdl/sdl_input.h"

#include <string>

#include "platform/core/log.h"
#include "platform/sdl/sdl_painter.h"

namespace zs {

// Closing needs SDL's controller subsystem still running, so this object must go before SDL shuts
// down.
SdlInput::~SdlInput() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

Vec2 SdlInput::toDesign(SDL_Window* window, float x, float y, bool normalised) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Finger coordinates arrive as fractions of the window: x 0.25 in a window 800 wide becomes
    // 200. Mouse coordinates are already in window units.
    if (normalised) x *= float(w), y *= float(h);
    SDL_FPoint p = DesignFit::of(float(w), float(h)).toDesign(x, y);
    return {p.x, p.y};
}

std::optional<Key> SdlInput::keyFor(SDL_Keycode sym, Uint16 mod) {
    switch (sym) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            // Shift+Tab walks backwards, so it becomes a key of its own.
            return (mod & KMOD_SHIFT) ? Key::Previous : Key::Tab;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            return std::nullopt;
    }
}

std::optional<Key> SdlInput::keyFor(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
            return Key::Enter;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::Back;
        default:
            return std::nullopt;
    }
}

void SdlInput::press(Vec2 position, bool down) {
    position_ = position;
    // A repeated state moves the pointer but queues no edge, so queued edges strictly alternate
    // between press and release.
    if (down == held_) return;
    held_ = down;
    edges_.push_back({position, down});
}

void SdlInput::queueKey(Key key) {
    // When the queue is full the newest press is lost; those already waiting keep their order.
    if (keys_.size() < kMaxQueuedKeys) keys_.push_back(key);
}

void SdlInput::openController(int index) {
    if (!SDL_IsGameController(index)) return;
    // The device index shifts as controllers come and go, while the instance id stays fixed for a
    // connection, so the map uses the id.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    // Controllers present at start are reported once more as added.
    if (id < 0 || controllers_.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (!controller) {
        Log::info(std::string("input: cannot open a controller: ") + SDL_GetError());
        return;
    }
    controllers_[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::debug(std::string("input: controller ") + (name ? name : "without a name"));
}

void SdlInput::closeController(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
}

void SdlInput::openControllers() {
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) openController(i);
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
            // A finger landing while the mouse button is held is ignored until it lifts, since
            // fingerDown_ stays false for it.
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
            // Lifting another finger must not release the pointer; after reset() the old finger's
            // lift is ignored here too.
            if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
            fingerDown_ = false;
            press(toDesign(window, e.tfinger.x, e.tfinger.y, true), false);
            break;
        case SDL_KEYDOWN: {
            std::optional<Key> key = keyFor(e.key.keysym.sym, e.key.keysym.mod);
            if (!key) break;
            // A held arrow moves on; a held enter or back does not act again.
            bool arrow =
                *key == Key::Left || *key == Key::Right || *key == Key::Up || *key == Key::Down;
            if (e.key.repeat && !arrow) break;
            queueKey(*key);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (std::optional<Key> key = keyFor(SDL_GameControllerButton(e.cbutton.button)))
                queueKey(*key);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL puts a device index in `which` for an added controller, but an instance id for a
            // removed one.
            openController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(e.cdevice.which);
            break;
        default:
            break;
    }
}

void SdlInput::beforeFrame() {
    // A tap queued as down and up takes two frames; only the third sees position_ again.
    if (!edges_.empty()) {
        Edge edge = edges_.front();
        edges_.pop_front();
        // The frame of a press or release sees the pointer where it happened.
        Input::setPointer(edge.position, edge.pressed);
    } else {
        Input::setPointer(position_, held_);
    }
    // Different keys pressed together share the frame; a key pressed again
    // waits for the next one, and so does everything queued after it.
    uint32_t given = 0;
    while (!keys_.empty()) {
        // One bit per key, so Key values must stay below 32. Queued Left, Enter, Left, Up gives
        // Left and Enter now, Left and Up next frame.
        uint32_t bit = 1u << int(keys_.front());
        if (given & bit) break;
        given |= bit;
        Input::pressKey(keys_.front());
        keys_.pop_front();
    }
}

// Drops pending input without queuing a release: the next frame simply sees the pointer up at its
// last position. Controllers stay open.
void SdlInput::reset() {
    edges_.clear();
    keys_.clear();
    held_ = fingerDown_ = false;
}

}  // namespace zs

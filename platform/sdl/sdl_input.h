#pragma once

#include <SDL2/SDL.h>

#include <deque>
#include <map>
#include <optional>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace zs {

// Turns SDL events into the game's one pointer and its keys. The primary
// mouse button and the first touch finger are the pointer. Presses and
// releases are queued and handed over one per frame, so a tap that begins
// and ends between two frames is still seen as a press and then a release.
// Keys come from the keyboard and from game controllers (d-pad: arrows,
// A and Start: enter, B: back); each press reaches a frame of its own.
class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // `window` maps window coordinates to the design screen.
    void handle(const SDL_Event& event, SDL_Window* window);
    // Sets zs::Input for the coming frame.
    void beforeFrame();
    bool pressed() const { return held_; }
    void reset();

    // Opens the game controllers plugged in now; later ones open as they
    // arrive. Needs SDL's game controller subsystem.
    void openControllers();
    size_t openControllerCount() const { return controllers_.size(); }

    // The game key a keyboard key (with its modifiers) or a controller
    // button stands for, if any.
    static std::optional<Key> keyFor(SDL_Keycode sym, Uint16 mod);
    static std::optional<Key> keyFor(SDL_GameControllerButton button);

    // Presses waiting beyond this many are dropped, so a key held through a
    // long frame does not replay a burst afterwards.
    static constexpr size_t kMaxQueuedKeys = 8;

private:
    struct Edge {
        Vec2 position;
        bool pressed;
    };
    void press(Vec2 position, bool down);
    void queueKey(Key key);
    void openController(int deviceIndex);
    void closeController(SDL_JoystickID id);
    Vec2 toDesign(SDL_Window* window, float x, float y, bool normalised) const;

    std::deque<Edge> edges_;
    Vec2 position_{};
    bool held_ = false;  // after every queued edge
    std::deque<Key> keys_;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace zs

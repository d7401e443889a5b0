#pragma once

// Keyboard and controller play of the interface: a visible focus that moves
// between the buttons of the frontmost interface layer, and a key that
// presses the focused one.
//
// The front layer is the canvas layer (canvasLayers(), the layers taps
// follow) that came up last of those holding a button a tap at its centre
// would click (active, clickable, its centre on the design screen, and the
// event system's hit test there reaches it); of layers that came up in the
// same frame, the one drawn on top. So a pop-up that opens is in front even
// under a hint bubble that was up before it. Those buttons are the focus
// order, in the order they are drawn (the order the screen was built in,
// which puts a panel's main button first and its close button last).
//
// Keys, once the player has used one (a pointer press stops it):
//   Tab / Previous: the next / the one before in the focus order, wrapping.
//   Left, Right, Up, Down: the nearest button that way; none there, none moves.
//   Enter, Space: presses the focused button as a click does.
// The first key after the focus was hidden only shows it: on the button it
// was on while that is still in the order, else on the first (the last for
// Previous). When a new layer comes to the front (a pop-up opens), the focus
// moves to its first button by itself while keys are in use, and back to
// the button it was on below when the pop-up goes. Back is left to the
// screens.
//
// Something else may take the arrows, Enter and Space (the board cursor of
// the play screen): while its taker says so, those keys are left to it and
// the focus hides, until Tab or Previous brings the focus back; the next
// arrow gives the keys back to the taker.
//
// The focus is drawn as a frame around the button's rectangle on a layer of
// its own over everything, out of the hit test. The engine's input step runs
// it right after the event system.

#include <functional>
#include <string>
#include <vector>

#include "platform/object/ref.h"

namespace zs {

class GameObject;

class FocusRing {
public:
    // Who takes the arrows, Enter and Space while it answers true; an empty
    // function takes nothing. Cleared by engine resets.
    static void setArrowTaker(std::function<bool()> takes);
    // The same for a behaviour that takes them while `wants` says so; the
    // taker lets go by itself once the behaviour is gone.
    template <class T>
    static void setArrowTaker(const Ref<T>& owner, bool (T::*wants)() const) {
        setArrowTaker([owner, wants] {
            const T* o = owner.get();
            return o && (o->*wants)();
        });
    }

    // The focused button's object while the focus shows, else null.
    static GameObject* focused();
    static bool shown() { return focused() != nullptr; }
    // Whether the focus acted on Enter or Space in this frame (the taker then
    // leaves the key alone).
    static bool tookEnterThisFrame();
    // The frame's object while it is drawn, else null (for tests and dumps).
    static GameObject* frameObject();

    // One step from the present Input state (the engine's input step).
    static void process();
    // Forgets the focus, the key use and the taker (engine reset).
    static void reset();
};

}  // namespace zs

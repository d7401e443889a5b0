#pragma once

// Pointer events for the interface and for world colliders, dispatched once
// per frame before FixedUpdate and Update.
//
// Interface: the target under the pointer is the topmost Image or Text with
// raycastTarget set, enabled, on an active object with a RectTransform whose
// screenRect() holds the pointer, under an enabled Canvas. Canvases are drawn
// in ascending sortingOrder (equal orders in scene order); inside a canvas,
// depth first in sibling order; what is drawn later is on top. A canvas
// nested in another with a different sortingOrder is drawn with its own
// order; with the same order it is part of the outer one. A CanvasGroup with
// blocksRaycasts false takes its subtree out of the search (its alpha plays
// no part); one with interactable false makes the buttons inside unclickable.
//
// Events, to the enabled behaviours of an active object:
//   OnPointerEnter / OnPointerExit: to the target and its ancestors; moving
//     between a button and its label leaves the button hovered.
//   OnPointerDown: on a press, to the nearest object from the target upwards
//     that has a Button or a behaviour; OnPointerUp goes to that same object
//     on the release, wherever the pointer is then.
//   Button::click(): on a release over the same Button (on the target or an
//     ancestor) that the press was over, when it is clickable. The clicked
//     button's object becomes currentSelectedGameObject() before the click
//     runs, and stays it until another click or setSelectedGameObject().
// World: on a press, the topmost collider under the pointer (main camera
// conversion, Physics2D::overlapPoint) gets OnMouseDown on its object's
// behaviours; on the release, that same object gets OnMouseUp. The interface
// does not block these.

#include <string_view>

#include "platform/core/math.h"

namespace zs {

class GameObject;
class Button;

class EventSystem {
public:
    // The topmost interface target under a design-screen point, or null.
    static GameObject* raycast(Vec2 screen);
    // Whether an interface target is under the pointer now.
    static bool isPointerOverInterface();
    // The interface target under the pointer at the last dispatch.
    static GameObject* hoveredObject();

    static GameObject* currentSelectedGameObject();
    static void setSelectedGameObject(GameObject* object);  // null clears

    // Whether a press and release on this button would click it (its own
    // interactable flag and every canvas group above it).
    static bool isClickable(const Button& button);

    // Clicks the first active, clickable Button on an object of this name
    // as a pointer click would (the object becomes the selected one). False
    // when there is none. For the headless driver and scenario scripts.
    static bool clickButton(std::string_view objectName);

    // One dispatch from the present Input state (the engine's input step).
    static void process();
    // Forgets hover, press and selection (engine reset).
    static void reset();
};

}  // namespace zs

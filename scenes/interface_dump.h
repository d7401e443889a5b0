#pragma once

#include <nlohmann/json.hpp>

namespace zs {

// The interface as a player sees it now, for the scenario dump's `ui` field:
// one object per visible element (a picture, a text with something in it, a
// button) in drawing order, back to front. Each has `name`, `path` (the
// names from its canvas down, joined by "/"), `rect` ([x, y, width, height]
// on the 480 x 800 design screen), and for a text `text` and `fits` (false
// when the text runs out of its box even at its smallest size); a button
// has `reachable`, false when a tap at its centre lands on something else.
// A button whose centre, or a text whose letters (the middle and both ends
// of its widest line), lie under an element drawn later on the same layer
// that takes taps there has `covered_by`, that element's path; a pop-up on
// a layer above is not counted.
// Visible: on an active object under an enabled canvas, its component
// enabled, no canvas group above it at alpha 0, and its rectangle at least
// partly on the screen.
nlohmann::ordered_json interfaceElements();

}  // namespace zs

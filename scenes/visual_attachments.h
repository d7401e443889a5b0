#pragma once

#include "platform/object/game_object.h"
#include "presentation/text_gradient_color.h"

namespace zs {

// The small visual behaviours of presentation/ put on the objects the scene
// builders made; each builder calls its one at the end of its batch.

// The gradient of titles and captions: pale cream at the top to warm gold
// at the bottom. The interface draws a text in one colour, its middle.
Gradient titleGradient();

// Every button of the scene, those built later included, lights under the
// pointer: it grows, its picture turns warm and its words gold (not on the
// orange pictures and cream cards). Once per scene; each attach below calls it.
void attachButtonHighlights();

// Home: the buttons light under the pointer; the best score in gold.
void attachHomeVisuals(GameObject* homeCanvas);
// Map: the buttons light under the pointer.
void attachMapVisuals(GameObject* popUp);
// Play: the buttons light under the pointer, the background and the red vignette fit the screen's
// width, the interface keeps to the safe area, the titles on blue and purple ribbons and the round
// banner are gold, the ice and lock breaks and the bomb flash play their frames once, and the ice
// over a frozen animal forms when it appears.
void attachPlayVisuals();

}  // namespace zs

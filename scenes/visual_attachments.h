#pragma once

#include "platform/object/game_object.h"
#include "presentation/text_gradient_color.h"

namespace zs {

// The small visual behaviours of presentation/ put on the objects the scene
// builders made; each builder calls its one at the end of its batch.

// The gradient of titles and captions: pale cream at the top to warm gold
// at the bottom. The interface draws a text in one colour, its middle.
Gradient titleGradient();

// Home: the mode buttons light under the pointer (they grow, their words
// turn gold); the best score in gold.
void attachHomeVisuals(GameObject* homeCanvas);
// Map: the pop-up's Play button lights under the pointer.
void attachMapVisuals(GameObject* popUp);
// Play: the background and the red vignette fit the screen's width, the
// interface keeps to the safe area, the titles on blue and purple ribbons
// and the round banner are gold, the ice and lock breaks and the bomb flash play their frames
// once, and the ice over a frozen animal forms when it appears.
void attachPlayVisuals();

}  // namespace zs

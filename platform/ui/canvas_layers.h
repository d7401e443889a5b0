#pragma once

#include <vector>

#include "platform/object/game_object.h"
#include "platform/ui/widgets.h"

namespace zs {

// How canvases stack: drawing and pointer hit-testing both follow these rules,
// so what a player sees on top is what takes the tap.
Canvas* nearestCanvasAbove(const GameObject& object);
// The sorting order of the layer a canvas is drawn in: a nested canvas with
// the same order as the layer around it is part of that layer.
int layerOrder(const Canvas& canvas);
// Whether a canvas is drawn as a layer of its own rather than in place.
bool startsLayer(const Canvas& canvas);
// The root of every canvas layer drawn now (an active object with an
// enabled canvas that starts a layer), in drawing order: ascending sorting
// order, equal orders in scene order.
std::vector<GameObject*> canvasLayers();

}  // namespace zs

#include "platform/ui/canvas_layers.h"

namespace zs {

Canvas* nearestCanvasAbove(const GameObject& object) {
    for (Transform* t = object.transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->getComponent<Canvas>()) return c;
    return nullptr;
}

int layerOrder(const Canvas& canvas) {
    const Canvas* outer = nearestCanvasAbove(*canvas.gameObject());
    if (!outer) return canvas.sortingOrder;
    int outerOrder = layerOrder(*outer);
    return canvas.sortingOrder != outerOrder ? canvas.sortingOrder : outerOrder;
}

bool startsLayer(const Canvas& canvas) {
    const Canvas* outer = nearestCanvasAbove(*canvas.gameObject());
    return !outer || canvas.sortingOrder != layerOrder(*outer);
}

}  // namespace zs

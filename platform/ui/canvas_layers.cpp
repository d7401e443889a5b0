/*
 * Decides which canvases form a drawing layer of their own and lists the roots of those layers
 * from back to front. Both rules compare a canvas with the nearest canvas above it, and the list
 * filters the engine's objects by them before sorting.
 */
#include "platform/ui/canvas_layers.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace zs {

Canvas* nearestCanvasAbove(const GameObject& object) {
    // Starts at the parent, so a canvas never finds itself.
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

// Inside a layer of order 5, a nested canvas of order 5 is drawn in place, while one of order 7
// starts a layer.
bool startsLayer(const Canvas& canvas) {
    const Canvas* outer = nearestCanvasAbove(*canvas.gameObject());
    return !outer || canvas.sortingOrder != layerOrder(*outer);
}

std::vector<GameObject*> canvasLayers() {
    struct Layer {
        int order;
        GameObject* root;
    };
    std::vector<Layer> layers;
    for (auto& object : Engine::get().objects()) {
        GameObject& o = *object;
        auto* c = o.getComponent<Canvas>();
        if (!c || !c->enabled || o.isDestroying() || !o.activeInHierarchy() || !startsLayer(*c))
            continue;
        layers.push_back({c->sortingOrder, &o});
    }
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.order < b.order; });
    std::vector<GameObject*> roots;
    roots.reserve(layers.size());
    for (const Layer& l : layers) roots.push_back(l.root);
    return roots;
}

}  // namespace zs

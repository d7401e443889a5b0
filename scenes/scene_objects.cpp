#include "scenes/scene_objects.h"

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"

namespace zs {

GameObject* object(const std::string& name, GameObject* parent) {
    return Engine::get().createObject(name, parent ? &parent->transform() : nullptr);
}

GameObject* uiObject(const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* o = object(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return o;
}

}  // namespace zs

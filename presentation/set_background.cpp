/*
 * At scene start, gives the object's SpriteRenderer the picture that the level manager's
 * BackGrounndStyle selects; without a renderer or a manager the sprite stays as it was.
 */
#include "presentation/set_background.h"

#include "modes/new_level_manage.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"

namespace zs {

void SetBackground::Start() {
    auto* renderer = gameObject()->getComponent<SpriteRenderer>();
    NewLevelManage* nl = NewLevelManage::instance.get();
    if (!renderer || !nl) return;
    int style = nl->BackGrounndStyle;
    if (style < 0 || style >= static_cast<int>(Background.size())) {
        // A style without a picture keeps the first one.
        Log::info("SetBackground: no background " + std::to_string(style));
        style = 0;
    }
    // With no pictures at all, the renderer keeps its own sprite.
    if (!Background.empty()) renderer->sprite = Background[static_cast<size_t>(style)];
}

}  // namespace zs

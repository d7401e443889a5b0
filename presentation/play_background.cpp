/*
 * Picks the picture once, at Start, by the level setup's `backgroundStyle`; without a renderer or
 * a setup the object keeps the picture it has.
 */
#include "presentation/play_background.h"

#include "modes/level_setup.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"

namespace zs {

void PlayBackground::Start() {
    auto* renderer = gameObject()->getComponent<SpriteRenderer>();
    LevelSetup* levelSetup = LevelSetup::instance.get();
    if (!renderer || !levelSetup) return;
    int style = levelSetup->backgroundStyle;
    if (style < 0 || style >= static_cast<int>(pictures.size())) {
        // A style without a picture keeps the first one.
        Log::info("SetBackground: no background " + std::to_string(style));
        style = 0;
    }
    // With an empty list even index 0 is out of range.
    if (!pictures.empty()) renderer->sprite = pictures[static_cast<size_t>(style)];
}

}  // namespace zs

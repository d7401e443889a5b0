/*
 * Gives the scene a level record when it wakes, because Start reads MapPlayer unchecked to fill
 * the level, best score and zeroed score on the display.
 */
#include "modes/player_info.h"

#include "platform/render/text_mesh.h"
#include "play/effect_spawner.h"

namespace zs {

void PLayerInfo::Awake() {
    Info = Ref<PLayerInfo>(this);
    if (!MapPlayer) MapPlayer = std::make_shared<Player>();
    BACKGROUND = MapPlayer->Background;
}

void PLayerInfo::Start() {
    Score = 0;
    if (textlv) textlv->text = std::to_string(MapPlayer->Level);
    if (EffectSpawner* e = EffectSpawner::effect.get()) {
        e->SetLevel(MapPlayer->Level);
        e->SetBest(MapPlayer->HightScore);
        e->SetScore(0);
    }
}

}  // namespace zs

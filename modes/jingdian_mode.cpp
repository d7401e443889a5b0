// Built once the board layer (board/, play/supporter.h) is in the tree.
#if __has_include("board/jewel_obj.h") && __has_include("play/supporter.h")

#include "modes/jingdian_mode.h"

#include "board/jewel_obj.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"

namespace zs {

void JingdianMode::Awake() {
    Jingdian = Ref<JingdianMode>(this);
}

bool JingdianMode::AdditionAnimal(const GameObject* obj) const {
    if (!obj) return false;
    const JewelObj* j = obj->getComponent<JewelObj>();
    return j && j->jewel.JewelType == RamdomAni;
}

void JingdianMode::JudgeUp() {}

void JingdianMode::BestScoreCheck() {}

}  // namespace zs

#endif

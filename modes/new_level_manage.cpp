#include "modes/new_level_manage.h"

#include "play/game_controller.h"
#include "play/spawn_controller.h"

namespace zs {

void NewLevelManage::Awake() {
    instance = Ref<NewLevelManage>(this);
}

void NewLevelManage::bindNames() {
    bindMethod("armRefill", [this] { armRefill(); });
}

void NewLevelManage::Start() {
    // One second after the scene starts the refill loop is armed once, in
    // both modes, so that a board built with gaps is filled.
    invoke("armRefill", 1.0f);
}

void NewLevelManage::armRefill() {
    GameController* gc = GameController::action.get();
    if (!gc || !gc->drop) return;
    gc->drop->DELAY = 1.0f;
    gc->drop->setEnabled(true);
}

void NewLevelManage::ReplaceJewel(JewelObj* /*piece*/) {
    ++replaceCount;
}

void NewLevelManage::IsWin() {}

}  // namespace zs

#include "items/one_bomb.h"

#include "board/jewel_obj.h"
#include "items/item_obj.h"
#include "play/game_controller.h"

namespace zs {

void OneBomb::Start() {
    gameController = Engine::get().findObjectOfType<GameController>();
}

void OneBomb::ClickGetOne() {
    GameController* gc = gameController.get();
    JewelObj* selected = gc ? livePiece(gc->Pointer.get()) : nullptr;
    if (!selected) return;
    selected->Destroy();
    startRoutine(PDestroyType());
}

Routine OneBomb::PDestroyType() {
    Ref<GameController> gc = gameController;
    if (gc && gc->NoSelect) gc->NoSelect->setActive(true);
    if (gc) gc->dropjewel();
    co_await wait::seconds(ItemObj::kBlockTime);
    if (gc && gc->NoSelect) gc->NoSelect->setActive(false);
}

}  // namespace zs

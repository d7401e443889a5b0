/*
 * Destroys the selected live piece and keeps NoSelect active for kBlockTime; without a controller
 * or a live piece, bombOne does nothing.
 */
#include "items/one_bomb.h"

#include "board/piece.h"
#include "items/item_button.h"
#include "play/game_controller.h"

namespace zs {

void OneBomb::Start() {
    turnController = Engine::get().findObjectOfType<GameController>();
}

void OneBomb::bombOne() {
    GameController* gc = turnController.get();
    Piece* selected = gc ? livePiece(gc->Pointer.get()) : nullptr;
    if (!selected) return;
    selected->startDestruction();
    startRoutine(blockForRefill());
}

Routine OneBomb::blockForRefill() {
    Ref<GameController> gc = turnController;
    if (gc && gc->NoSelect) gc->NoSelect->setActive(true);
    if (gc) gc->dropjewel();
    co_await wait::seconds(ItemButton::kBlockTime);
    // The handle is tested again because the controller may have gone during the wait.
    if (gc && gc->NoSelect) gc->NoSelect->setActive(false);
}

}  // namespace zs

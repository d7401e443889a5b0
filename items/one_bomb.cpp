#include "items/one_bomb.h"

#include "board/piece.h"
#include "items/item_button.h"
#include "play/turn_controller.h"

namespace zs {

void OneBomb::Start() {
    turnController = Engine::get().findObjectOfType<TurnController>();
}

void OneBomb::bombOne() {
    TurnController* gc = turnController.get();
    Piece* selected = gc ? livePiece(gc->selection.get()) : nullptr;
    if (!selected) return;
    selected->startDestruction();
    startRoutine(blockForRefill());
}

Routine OneBomb::blockForRefill() {
    Ref<TurnController> gc = turnController;
    if (gc && gc->inputBlocker) gc->inputBlocker->setActive(true);
    if (gc) gc->requestRefill();
    co_await wait::seconds(ItemButton::kBlockTime);
    if (gc && gc->inputBlocker) gc->inputBlocker->setActive(false);
}

}  // namespace zs

/*
 * Destroys the selected piece with its row and column, then starts the refill while the NoSelect
 * object is active for a fixed time.
 */
#include "items/cross_bomb.h"

#include <vector>

#include "board/piece.h"
#include "items/item_button.h"
#include "play/game_controller.h"

namespace zs {

void CrossBomb::Start() {
    turnController = Engine::get().findObjectOfType<GameController>();
}

void CrossBomb::bombCross() {
    GameController* gc = turnController.get();
    Piece* selected = gc ? livePiece(gc->Pointer.get()) : nullptr;
    // Nothing selected: the button does nothing.
    if (!selected) return;
    Vec2 pos = selected->data.slot;
    std::vector<Ref<Piece>> gone;
    for (const std::vector<Piece*>& line : {ItemButton::columnLine(pos), ItemButton::rowLine(pos)})
        if (line.size() >= 2) gone.insert(gone.end(), line.begin(), line.end());
    gone.emplace_back(selected);
    // Looked up again one by one, since the row and column can share a piece and earlier
    // destructions have already begun.
    for (const Ref<Piece>& p : gone)
        if (p && livePiece(p->gameObject())) p->startDestruction();
    startRoutine(blockForRefill());
}

Routine CrossBomb::blockForRefill() {
    Ref<GameController> gc = turnController;
    if (gc && gc->NoSelect) gc->NoSelect->setActive(true);
    // Runs after bombCross has started all destructions, as the routine is started last.
    if (gc) gc->dropjewel();
    co_await wait::seconds(ItemButton::kBlockTime);
    if (gc && gc->NoSelect) gc->NoSelect->setActive(false);
}

}  // namespace zs

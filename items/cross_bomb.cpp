#include "items/cross_bomb.h"

#include <vector>

#include "board/jewel_obj.h"
#include "items/item_obj.h"
#include "play/game_controller.h"

namespace zs {

void CrossBomb::Start() {
    gameController = Engine::get().findObjectOfType<GameController>();
}

void CrossBomb::ClickBoomb() {
    GameController* gc = gameController.get();
    JewelObj* selected = gc ? livePiece(gc->Pointer.get()) : nullptr;
    // Nothing selected: the button does nothing.
    if (!selected) return;
    Vec2 pos = selected->jewel.JewelPosition;
    std::vector<Ref<JewelObj>> gone;
    for (const std::vector<JewelObj*>& line : {ItemObj::GetCollumn(pos), ItemObj::GetRow(pos)})
        if (line.size() >= 2) gone.insert(gone.end(), line.begin(), line.end());
    gone.emplace_back(selected);
    for (const Ref<JewelObj>& p : gone)
        if (p && livePiece(p->gameObject())) p->Destroy();
    startRoutine(PDestroyType());
}

Routine CrossBomb::PDestroyType() {
    Ref<GameController> gc = gameController;
    if (gc && gc->NoSelect) gc->NoSelect->setActive(true);
    if (gc) gc->dropjewel();
    co_await wait::seconds(ItemObj::kBlockTime);
    if (gc && gc->NoSelect) gc->NoSelect->setActive(false);
}

}  // namespace zs

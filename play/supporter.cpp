#include "play/supporter.h"

#include "board/grib_manager.h"
#include "board/jewel_obj.h"
#include "board/jewel_spawner.h"
#include "board/records.h"
#include "board/ulti.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "play/game_controller.h"

namespace zs {

namespace {

bool playing() {
    GameController* gc = GameController::action.get();
    return !gc || gc->GameState == 0;
}

}  // namespace

void Supporter::Awake() {
    sp = this;
}

void Supporter::Update() {
    if (SP_DELAY > 0 && playing() && !isNomove) {
        SP_DELAY -= Time::deltaTime();
        return;
    }
    if (isNomove || !playing()) return;
    SP_DELAY = HINT_DELAY;
    if (isNoMoreMove()) PlaySuggestionAnim();
}

void Supporter::RefreshTime() {
    SP_DELAY = HINT_DELAY;
}

bool Supporter::isNoMoreMove() {
    StopSuggestionAnim();
    AvaiableMove = {};
    AvaiableObj = {};
    JewelSpawner* spawner = JewelSpawner::spawn.get();
    GribManager* gm = GribManager::cell.get();
    if (spawner) {
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) {
                JewelObj* p = spawner->pieceAt(x, y);
                if (!p || (gm && gm->effectAt(x, y) != 0)) continue;
                if (p->jewel.JewelType >= piece::kSpecialBase) continue;
                obj = p;
                JewelObj* partner = MoveChecker(x, y, p);
                if (partner && partner->jewel.JewelType < piece::kSpecialBase) {
                    AvaiableMove = {p->jewel.JewelPosition, partner->jewel.JewelPosition};
                    AvaiableObj = {Ref<JewelObj>(p), Ref<JewelObj>(partner)};
                    isNomove = false;
                    return true;
                }
            }
    }
    Log::info("noMoe");
    isNomove = true;
    return false;
}

std::vector<Vec2> Supporter::getListPos(int x, int y) {
    vtmplist.clear();
    GribManager* gm = GribManager::cell.get();
    auto add = [&](int px, int py) {
        if (!gm || !onBoard(px, py) || !gm->cellAt(px, py)) return;
        if (gm->effectAt(px, py) != 0) return;
        vtmplist.push_back(Vec2(px, py));
    };
    add(x, y + 1);
    add(x, y - 1);
    add(x + 1, y);
    add(x - 1, y);
    return vtmplist;
}

JewelObj* Supporter::MoveChecker(int x, int y, JewelObj* piece) {
    JewelSpawner* spawner = JewelSpawner::spawn.get();
    if (!piece || !spawner) return nullptr;
    for (Vec2 p : getListPos(x, y)) {
        JewelObj* there = spawner->pieceAt(slotIndex(p.x), slotIndex(p.y));
        if (there && there->jewel.JewelType == piece::kMagic) return there;
        int t = piece->jewel.JewelType;
        auto list = Ulti::ListPlus(piece->GetCollumn(p, t), piece->GetRow(p, t), piece);
        if (list.size() >= 3) return there;
    }
    return nullptr;
}

void Supporter::PlaySuggestionAnim() {
    JewelObj* a = AvaiableObj[0].get();
    JewelObj* b = AvaiableObj[1].get();
    if (!a || !b || a->jewel.JewelType > piece::kStar || b->jewel.JewelType > piece::kStar) return;
    GuidanceObj.clear();
    a->JewelSuggesttion();
    b->JewelSuggesttion();
    GuidanceObj.push_back(a->gameObject());
    GuidanceObj.push_back(b->gameObject());
    isGuidanceObjReady = true;
}

void Supporter::StopSuggestionAnim() {
    for (auto& r : AvaiableObj)
        if (JewelObj* p = r.get(); p && p->jewel.JewelType <= piece::kStar)
            p->JewelStopSuggesttion();
}

}  // namespace zs

/*
 * Searches the board for one swap that makes a run, and hints it when the player stays idle.
 * isNoMoreMove tries pieces in their neighbours' places through MoveChecker and stores the first
 * success in AvaiableMove and AvaiableObj, which the hint methods then read. Update repeats the
 * search when SP_DELAY runs out, as long as play is on and isNomove is down.
 */
#include "play/supporter.h"

#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_motion.h"
#include "board/piece_spawner.h"
#include "board/records.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "play/game_controller.h"

namespace zs {

namespace {

bool playing() {
    // Without a controller this counts as playing, so the hint clock still runs.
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
    // The hint must stop before AvaiableObj is emptied, because StopSuggestionAnim finds the
    // hinted pieces there.
    StopSuggestionAnim();
    AvaiableMove = {};
    AvaiableObj = {};
    PieceSpawner* spawner = PieceSpawner::instance.get();
    CellGrid* cellGrid = CellGrid::instance.get();
    if (spawner) {
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) {
                Piece* p = spawner->pieceAt(x, y);
                if (!p || (cellGrid && cellGrid->effectAt(x, y) != 0)) continue;
                if (p->data.type >= piece::kSpecialBase) continue;
                obj = p;
                Piece* partner = MoveChecker(x, y, p);
                if (partner && partner->data.type < piece::kSpecialBase) {
                    AvaiableMove = {p->data.slot, partner->data.slot};
                    AvaiableObj = {Ref<Piece>(p), Ref<Piece>(partner)};
                    isNomove = false;
                    return true;
                }
            }
    }
    Log::info("noMoe");
    // Reached with no move or no spawner. Update then stops searching until a later call finds a
    // move and lowers the flag.
    isNomove = true;
    return false;
}

std::vector<Vec2> Supporter::getListPos(int x, int y) {
    vtmplist.clear();
    CellGrid* cellGrid = CellGrid::instance.get();
    auto add = [&](int px, int py) {
        if (!cellGrid || !onBoard(px, py) || !cellGrid->cellAt(px, py)) return;
        if (cellGrid->effectAt(px, py) != 0) return;
        vtmplist.push_back(Vec2(px, py));
    };
    add(x, y + 1);
    add(x, y - 1);
    add(x + 1, y);
    add(x - 1, y);
    return vtmplist;
}

Piece* Supporter::MoveChecker(int x, int y, Piece* piece) {
    PieceSpawner* spawner = PieceSpawner::instance.get();
    if (!piece || !spawner) return nullptr;
    for (Vec2 p : getListPos(x, y)) {
        Piece* there = spawner->pieceAt(slotIndex(p.x), slotIndex(p.y));
        if (there && there->data.type == piece::kMagic) return there;
        int t = piece->data.type;
        // The runs are looked up as if the piece already stood at p, with its own type. Only this
        // piece's gain counts; the neighbour's is tested when the scan reaches that neighbour.
        auto list = PieceMotion::joinRuns(piece->columnRun(p, t), piece->rowRun(p, t), piece);
        if (list.size() >= 3) return there;
    }
    return nullptr;
}

void Supporter::PlaySuggestionAnim() {
    Piece* a = AvaiableObj[0].get();
    Piece* b = AvaiableObj[1].get();
    // The type limit matches the one in StopSuggestionAnim, so a hint started here can also be
    // stopped there.
    if (!a || !b || a->data.type > piece::kStar || b->data.type > piece::kStar) return;
    GuidanceObj.clear();
    a->showHint();
    b->showHint();
    GuidanceObj.push_back(a->gameObject());
    GuidanceObj.push_back(b->gameObject());
    isGuidanceObjReady = true;
}

void Supporter::StopSuggestionAnim() {
    for (auto& r : AvaiableObj)
        if (Piece* p = r.get(); p && p->data.type <= piece::kStar) p->stopHint();
}

}  // namespace zs

/*
 * Looks for one swap the board still allows and keeps the answer in moveSlots, movePieces and
 * noMoveLeft. findMove() tries the ordinary pieces one by one against their neighbours through
 * movePartner(). Update() counts down the hint delay, then searches and shows the hint, while the
 * board asks the same findMove() through the hooks set in Awake(). A search first takes the
 * current hint down, so a question from the board ends a hint too.
 */
#include "play/move_finder.h"
#include "session/game_session.h"

#include "board/board_events.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_motion.h"
#include "board/piece_spawner.h"
#include "board/records.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "play/turn_controller.h"
#include "session/settings.h"

namespace zs {

namespace {

bool playing() {
    return session().playState == PlayState::Playing;
}

// Answers the board's calls for as long as the move finder lives.
void connectBoard(const Ref<MoveFinder>& self) {
    BoardEvents& events = boardEvents();
    events.hasMove = [self] {
        MoveFinder* s = self.get();
        // A finder that is gone answers true, so its absence does not make the board count as
        // stuck.
        return s ? s->findMove() : true;
    };
    events.noMoveShown = [self] {
        MoveFinder* s = self.get();
        return s && s->noMoveLeft;
    };
    events.hintReset = [self] {
        if (MoveFinder* s = self.get()) s->resetHintCountdown();
    };
}

}  // namespace

void MoveFinder::Awake() {
    instance = this;
    connectBoard(instance);
}

void MoveFinder::Update() {
    // A delay chosen in the settings counts from the moment it is chosen;
    // hints switched off take the one on show away.
    int delay = settings().hintDelay();
    if (delay != delaySeen_) {
        // delaySeen_ starts at -1, so the first update only sets the countdown.
        if (delaySeen_ >= 0 && delay == 0) stopHint();
        delaySeen_ = delay;
        hintCountdown_ = float(delay);
    }
    if (delay == 0) return;
    if (hintCountdown_ > 0 && playing() && !noMoveLeft) {
        hintCountdown_ -= Time::deltaTime();
        return;
    }
    if (noMoveLeft || !playing()) return;
    // Rearmed before the search: with a delay of 5 the next search comes after 5 more seconds of
    // play, not on the next frame.
    hintCountdown_ = float(delay);
    if (findMove()) showHint();
}

void MoveFinder::resetHintCountdown() {
    hintCountdown_ = float(settings().hintDelay());
}

bool MoveFinder::findMove() {
    // Has to run before movePieces is cleared, because stopHint() finds the hinted pieces there.
    stopHint();
    moveSlots = {};
    movePieces = {};
    PieceSpawner* spawner = PieceSpawner::instance.get();
    CellGrid* cellGrid = CellGrid::instance.get();
    if (spawner) {
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) {
                Piece* p = spawner->pieceAt(x, y);
                // A piece on a cell with an effect cannot start a swap; neighbourSlots() applies
                // the same test to the other end.
                if (!p || (cellGrid && cellGrid->effectAt(x, y) != 0)) continue;
                if (p->data.type >= piece::kSpecialBase) continue;
                candidate_ = p;
                Piece* partner = movePartner(x, y, p);
                if (partner && partner->data.type < piece::kSpecialBase) {
                    moveSlots = {p->data.slot, partner->data.slot};
                    movePieces = {Ref<Piece>(p), Ref<Piece>(partner)};
                    noMoveLeft = false;
                    return true;
                }
            }
    }
    // A fill or rebuild asks up to a thousand times in a row: one line for
    // the whole search, until a move turns up again.
    if (!noMoveLeft) Log::debug("Move finder: the board has no move left.");
    noMoveLeft = true;
    return false;
}

std::vector<Vec2> MoveFinder::neighbourSlots(int x, int y) {
    neighbours_.clear();
    CellGrid* cellGrid = CellGrid::instance.get();
    auto add = [&](int px, int py) {
        if (!cellGrid || !onBoard(px, py) || !cellGrid->cellAt(px, py)) return;
        if (cellGrid->effectAt(px, py) != 0) return;
        neighbours_.push_back(Vec2(px, py));
    };
    add(x, y + 1);
    add(x, y - 1);
    add(x + 1, y);
    add(x - 1, y);
    return neighbours_;
}

// Tests a swap without making it: the runs are asked for at the neighbour's slot p but with this
// piece's type. Joined runs of 3 or more accept the neighbour, and a magic neighbour is accepted
// without any run.
Piece* MoveFinder::movePartner(int x, int y, Piece* piece) {
    PieceSpawner* spawner = PieceSpawner::instance.get();
    if (!piece || !spawner) return nullptr;
    for (Vec2 p : neighbourSlots(x, y)) {
        Piece* there = spawner->pieceAt(slotIndex(p.x), slotIndex(p.y));
        if (there && there->data.type == piece::kMagic) return there;
        int t = piece->data.type;
        auto list = PieceMotion::joinRuns(piece->columnRun(p, t), piece->rowRun(p, t), piece);
        if (list.size() >= 3) return there;
    }
    return nullptr;
}

void MoveFinder::showHint() {
    Piece* a = movePieces[0].get();
    Piece* b = movePieces[1].get();
    // The kStar bound is the same as in stopHint(); if only one of them changes, a hint could be
    // started and not stopped.
    if (!a || !b || a->data.type > piece::kStar || b->data.type > piece::kStar) return;
    hintObjects.clear();
    a->showHint();
    b->showHint();
    hintObjects.push_back(a->gameObject());
    hintObjects.push_back(b->gameObject());
    hintObjectsReady = true;
}

void MoveFinder::stopHint() {
    for (auto& r : movePieces)
        if (Piece* p = r.get(); p && p->data.type <= piece::kStar) p->stopHint();
}

}  // namespace zs

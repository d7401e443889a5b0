/*
 * Turns pointer input into swaps, and swaps or landings into runs that are cleared, upgraded and
 * followed by a refill. A drag goes from trackPointer through trySwap and processRuns to
 * resolveRun, while the board reports landings and broken power pieces through handlers installed
 * in Awake. The handlers must be in place before startUp starts building the board. Clearing code
 * goes through destroyOnce, which lets overlapping runs and blasts name the same piece without
 * breaking it twice. Operations that empty slots restart one shared refill countdown instead of
 * filling the slots themselves.
 */
#include "play/turn_controller.h"
#include "session/game_session.h"

#include <cmath>
#include <string>

#include "audio/sound_player.h"
#include "board/board_events.h"
#include "board/cell.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_motion.h"
#include "board/piece_spawner.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/services/random.h"
#include "play/game_clock.h"
#include "play/move_finder.h"
#include "play/play_events.h"
#include "play/refill_loop.h"
#include "play/score_keeper.h"
#include "session/stored_names.h"

namespace zs {

namespace {

PieceSpawner* spawner() {
    return PieceSpawner::instance.get();
}

// The live piece at a slot; nothing off the board, on an empty slot or
// for a piece whose object is going.
Piece* pieceAt(int x, int y) {
    PieceSpawner* sp = spawner();
    return sp ? sp->pieceAt(x, y) : nullptr;
}

// Null when there is no grid, so callers test the result instead of testing for the grid first.
Cell* cellAt(int x, int y) {
    CellGrid* g = CellGrid::instance.get();
    return g ? g->cellAt(x, y) : nullptr;
}

Piece* pieceOf(GameObject* obj) {
    return obj ? obj->getComponent<Piece>() : nullptr;
}

// A piece that has started breaking is out of play: it cannot be picked,
// and a selection of it is let go.
bool isBreaking(GameObject* obj) {
    Piece* j = pieceOf(obj);
    return j && j->isBreaking();
}

// Matches the piece name anywhere in the object's name, so an object with text added around it
// still counts as a piece.
bool hasPieceName(const GameObject* obj) {
    return obj && obj->name.find(kPieceObject) != std::string::npos;
}

void breakSound() {
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->pieceBreak();
}

void flashVignette() {
    if (ScoreKeeper* e = ScoreKeeper::instance.get()) e->flashVignette();
}

void comboStep() {
    if (ScoreKeeper* e = ScoreKeeper::instance.get()) e->addCombo();
}

void hitSpecial(Piece* piece) {
    if (const auto& hit = playEvents().hitSpecial) hit(piece);
}

}  // namespace

// The board carries the turn flow's power codes and falls at its speed.
static_assert(TurnController::None == power::kNone && TurnController::Bomb == power::kBomb &&
              TurnController::RowClear == power::kRowClear &&
              TurnController::ColumnClear == power::kColumnClear &&
              TurnController::BonusTime == power::kBonusTime &&
              TurnController::Magic == power::kMagic);
static_assert(TurnController::kFallSpeed == Piece::kFallSpeed);

namespace {

// Answers the board's calls for as long as the controller lives.
void connectBoard(const Ref<TurnController>& self) {
    // Each handler holds its own Ref and looks the controller up again on every call, so a call
    // that arrives after the controller is gone does nothing. The assignments replace earlier
    // handlers, which means the last controller to awake is the one that answers.
    BoardEvents& events = boardEvents();
    events.layeredCellsCounted = [self](int count) {
        if (TurnController* gc = self.get()) gc->layeredCells = count;
    };
    events.layeredCellCleared = [self] {
        TurnController* gc = self.get();
        if (!gc) return;
        // With a count of 3, the third cleared cell brings it to 0 and makes the star due. A level
        // counted at 0 does not get its star from here, because the test follows a decrement.
        --gc->layeredCells;
        if (gc->layeredCells == 0) gc->starDue = true;
    };
    events.pieceBreaking = [self](int x, int y) {
        if (TurnController* gc = self.get()) gc->clearNeighbourEffects(x, y);
    };
    events.bonusTimeBroken = [self] {
        if (TurnController* gc = self.get()) gc->addBonusTime();
    };
    events.bombBroken = [self](int x, int y) {
        if (TurnController* gc = self.get()) gc->explodeBomb(x, y);
    };
    // This only restarts the countdown. Unlike requestRefill, it does not enable the loop.
    events.refillDue = [self] {
        TurnController* gc = self.get();
        if (gc && gc->refillLoop) gc->refillLoop->countdown = TurnController::kRefillDelay;
    };
    // Runs found by the board come with the piece that moved, and take the single-run overload of
    // processRuns.
    events.runFound = [self](const std::vector<Piece*>& run, GameObject* mover) {
        if (TurnController* gc = self.get()) gc->processRuns(run, mover);
    };
    events.starChecked = [self] {
        if (TurnController* gc = self.get()) gc->checkStarWin();
    };
    // The span looks straight into goalAnimals without copying it. readGoalAnimals replaces that
    // vector's contents, so the span should be used at once and not kept. Without a controller the
    // span is empty.
    events.levelAnimals = [self] {
        TurnController* gc = self.get();
        return gc ? std::span<const int>(gc->goalAnimals) : std::span<const int>();
    };
    events.starPlaced = [self](Piece* star) {
        if (TurnController* gc = self.get()) gc->starPiece = star;
    };
    events.isStarPiece = [self](const Piece* piece) {
        TurnController* gc = self.get();
        return gc && gc->starPiece.get() == piece;
    };
}

}  // namespace

// Publishes the instance and the board handlers here rather than in Start, because Start launches
// the routine that builds the board and the board needs its answers by then.
void TurnController::Awake() {
    instance = Ref<TurnController>(this);
    connectBoard(instance);
    // Until the start-up unlocks play, neither the back key nor scoring acts.
    session().playState = PlayState::Starting;
    Time::setTargetFrameRate(60);
}

void TurnController::Start() {
    startRoutine(startUp());
}

// Starts the board build on the grid, then gives it a fixed 1.5 seconds instead of waiting for it
// to report completion. The clock, the Playing state and the removal of the input blocker follow
// that wait, so a build made longer than this would overlap with play.
Routine TurnController::startUp() {
    CellGrid* g = CellGrid::instance.get();
    if (session().mode == Mode::Level) {
        std::string name = session().chosenLevel ? session().chosenLevel->name : std::string();
        if (g) g->startRoutine(g->buildBoard(name));
        co_await wait::endOfFrame();
        // Level mode only: the goals are read at the end of the frame in which the build was
        // started, before the long wait. In the other mode goalAnimals is left as it was.
        readGoalAnimals();
        co_await wait::seconds(1.5f);
    } else {
        if (g) g->startRoutine(g->buildBoard(kClassicMapName));
        co_await wait::seconds(1.5f);
    }
    if (ScoreKeeper* e = ScoreKeeper::instance.get()) e->startRoutine(e->tickCombo());
    if (GameClock* t = GameClock::instance.get()) t->runClock(true);
    session().playState = PlayState::Playing;
    if (inputBlocker) inputBlocker->setActive(false);
    if (PieceSpawner* sp = spawner()) sp->collectOrdinary();
    // The item bar gathers its active buttons.
    if (auto& started = playEvents().playStarted) started();
}

// --- per frame ---

void TurnController::Update() {
    trackPointer();
    handleBackKey();
    // The advert tokens' timed drop.
    if (auto& frame = playEvents().turnFrame) frame();
}

// Supports both dragging and tapping twice. Releasing the pointer ends the hold but keeps the
// selection, so a later press on a neighbour swaps with the piece chosen earlier. A press on a
// piece further away moves the selection there instead.
void TurnController::trackPointer() {
    // Checked before any input is read, so a piece that began breaking since the last frame cannot
    // take part in a swap.
    if (selection && isBreaking(selection.get())) {
        selection = nullptr;
        dragTarget = nullptr;
        if (selectionFrame) selectionFrame->setActive(false);
    }
    if (Input::getMouseButtonDown(0)) {
        holding_ = true;
        // An existing selection survives a new press; the piece now under the pointer becomes
        // dragTarget in the held frames that follow.
        if (!selection) selection = Ref<GameObject>(touchedPiece(Input::mousePosition()));
        if (MoveFinder* s = MoveFinder::instance.get()) s->stopHint();
        if (selection && !hasPieceName(selection.get())) selection = nullptr;
    } else if (Input::getMouseButton(0) && holding_) {
        if (selection) {
            showSelectionFrame(selection->transform().position());
            dragTarget = Ref<GameObject>(touchedPiece(Input::mousePosition()));
        }
        // While the pointer rests on the selected piece, dragTarget equals selection and nothing
        // happens. Off the pieces it is null, with the same result.
        if (dragTarget && dragTarget != selection && hasPieceName(dragTarget.get())) {
            if (areNeighbours(selection.get(), dragTarget.get())) {
                trySwap(selection.get(), dragTarget.get());
                // Let go whether or not trySwap accepted the move, so holding the pointer still
                // does not repeat the swap on the next frame.
                selection = nullptr;
                dragTarget = nullptr;
                if (selectionFrame) selectionFrame->setActive(false);
            } else {
                selection = dragTarget;
                dragTarget = nullptr;
                showSelectionFrame(selection->transform().position());
            }
        }
    } else if (Input::getMouseButtonUp(0)) {
        holding_ = false;
    }
}

// Converts the screen point to world space and asks physics for the collider there, so a piece
// whose collider is off cannot be touched. Types from 100 up, pieces marked untouchable and
// breaking pieces all give null, just like empty space.
GameObject* TurnController::touchedPiece(Vec3 screenPosition) const {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Vec3 world = cam->screenToWorldPoint(screenPosition);
    Collider2D* hit = Physics2D::overlapPoint({world.x, world.y});
    if (!hit) return nullptr;
    GameObject* obj = hit->gameObject();
    Piece* j = pieceOf(obj);
    if (!j || j->data.type >= 100 || !j->canTouch || j->isBreaking()) return nullptr;
    return obj;
}

bool TurnController::areNeighbours(const GameObject* first, const GameObject* second) {
    if (!first || !second) return false;
    // Slot units under the pieces' common parent: the board may be drawn at
    // any scale, and a diagonal neighbour must stay out of reach.
    Vec3 a = first->transform().localPosition(), b = second->transform().localPosition();
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Side by side the distance is 1, diagonally it is about 1.41, so the limit of 1 admits the
    // four straight neighbours. Drawn positions are measured, not slots, so a piece still moving
    // counts from where it is at that moment.
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= 1.0f;
}

void TurnController::showSelectionFrame(Vec3 pos) {
    if (!selectionFrame) return;
    selectionFrame->transform().setPosition(pos);
    selectionFrame->setActive(true);
}

// A handler that takes the key, such as one that has something of its own to close, ends the
// matter here. Otherwise the key toggles between playing and paused, and in any other state it is
// ignored.
void TurnController::handleBackKey() {
    if (!Input::getKeyDown(Key::Back)) return;
    if (const auto& taken = playEvents().backKeyTaken; taken && taken()) return;
    GameClock* t = GameClock::instance.get();
    if (!t) return;
    if (session().playState == PlayState::Playing)
        t->pause();
    else if (session().playState == PlayState::Paused)
        t->resume();
}

// --- swaps ---

void TurnController::trySwap(GameObject* first, GameObject* second) {
    Piece* a = pieceOf(first);
    Piece* b = pieceOf(second);
    // Swapping a breaking piece would put it back into the grid, to be
    // destroyed and scored a second time.
    if (!a || !b || a->isBreaking() || b->isBreaking()) return;
    Vec2 posA = a->data.slot, posB = b->data.slot;
    int typeA = a->data.type, typeB = b->data.type;
    // Both runs are looked up before anything moves: each piece is tested at the other's slot with
    // its own type. With type 3 at (2,4) and type 5 at (3,4), list1 asks what type 3 would
    // complete at (3,4), and list2 what type 5 would complete at (2,4).
    std::vector<Piece*> list1 = PieceMotion::joinRuns(a->columnRun(posB, typeA, nullptr),
                                                      a->rowRun(posB, typeA, nullptr), a);
    std::vector<Piece*> list2 = PieceMotion::joinRuns(b->columnRun(posA, typeB, nullptr),
                                                      b->rowRun(posA, typeB, nullptr), b);
    // A type 8 piece is normally accepted with any partner, but with the star (type 99) it would
    // clear the star's type, so that pair is refused even if a run would form.
    bool magicWithStar = (typeA == 8 && typeB == 99) || (typeA == 99 && typeB == 8);
    bool accepted =
        !magicWithStar && (list1.size() > 2 || typeA == 8 || list2.size() > 2 || typeB == 8);
    // A refused swap plays the move back on both pieces and leaves their slots and the grid
    // untouched, so nothing has to be undone.
    if (!accepted) {
        a->playMoveBack(second);
        b->playMoveBack(first);
        if (SoundPlayer* s = SoundPlayer::instance.get()) s->swapBack();
        return;
    }
    // A player's swap begins a new chain, while runs made by landing pieces are reported through
    // landingRun instead.
    if (refillLoop) refillLoop->chain.startTurn();
    Vec3 local1 = first->transform().localPosition(), local2 = second->transform().localPosition();
    PieceMotion::slideTo(first, Vec2{local2.x, local2.y}, 0.2f);
    PieceMotion::slideTo(second, Vec2{local1.x, local1.y}, 0.2f);
    // The slots change hands before the runs are processed, because resolveRun reads them to find
    // neighbours and to place a power piece. The 0.2 second slide only affects what is drawn.
    swapSlots(*a, *b);
    processRuns(list1, list2, first, second);
}

// Exchanges the slots in the piece data and then registers both pieces again, keeping the two
// records in step. destroyOnce compares them and skips a piece for which they disagree.
void TurnController::swapSlots(Piece& first, Piece& second) {
    std::swap(first.data.slot, second.data.slot);
    PieceSpawner* sp = spawner();
    if (sp) {
        for (Piece* j : {&first, &second}) {
            int x = int(j->data.slot.x), y = int(j->data.slot.y);
            sp->registerPiece(x, y, j);
        }
    }
    // Moving the star by a swap can bring it to the bottom of its column, so the win is tested
    // here as well as on the board's own request.
    if (first.data.type == 99 || second.data.type == 99) checkStarWin();
}

void TurnController::processRuns(const std::vector<Piece*>& list1, const std::vector<Piece*>& list2,
                                 GameObject* first, GameObject* second) {
    // The Refs and both types are taken before the first run is resolved, since resolving it can
    // destroy pieces that the second half still refers to.
    Ref<GameObject> r1(first), r2(second);
    Piece* a = pieceOf(first);
    Piece* b = pieceOf(second);
    int typeA = a ? a->data.type : -1;
    int typeB = b ? b->data.type : -1;
    // For each piece a run of three or more comes before its magic effect. The two halves are
    // independent: if type 8 meets a type 3 piece that also completes a run, both the clearing of
    // type 3 and the run are carried out, and destroyOnce skips the pieces already taken.
    if (list1.size() >= 3) {
        resolveRun(list1, first, nullptr, typeA);
    } else if (typeA == 8) {
        magicStep(r1, r2, typeB);
    }
    if (list2.size() >= 3) {
        resolveRun(list2, second, nullptr, typeB);
    } else if (typeB == 8) {
        magicStep(r2, r1, typeA);
    }
}

// The magic piece clears every piece of its partner's type; both pieces go.
// A piece whose destruction has started is not destroyed again.
void TurnController::magicStep(const Ref<GameObject>& magic, const Ref<GameObject>& partner,
                               int partnerType) {
    destroyOnce(partner);
    // The partner's position is where the beams start, which is why it is read here and handed on
    // by value.
    if (partner) startRoutine(destroyKind(partnerType, partner->transform().position()));
    destroyOnce(magic);
}

// The common gate for destruction: null objects, objects already being destroyed and objects
// without a Piece are ignored.
void TurnController::destroyOnce(const Ref<GameObject>& obj) {
    if (!obj || obj->isDestroying()) return;
    Piece* j = pieceOf(obj.get());
    if (!j) return;
    int x = int(j->data.slot.x), y = int(j->data.slot.y);
    // A piece still registered at its slot has not started its destruction.
    if (pieceAt(x, y) != j) return;
    j->startDestruction();
}

// Handles a run made by a piece that landed. The length is tested before the chain is told, so a
// list shorter than three does not count as a step.
void TurnController::processRuns(const std::vector<Piece*>& list1, GameObject* first) {
    Piece* j = pieceOf(first);
    if (list1.size() < 3) return;
    if (refillLoop) refillLoop->chain.landingRun();
    resolveRun(list1, first, nullptr, j ? j->data.type : -1);
}

void TurnController::resolveRun(const std::vector<Piece*>& list, GameObject* obj,
                                GameObject* anchorOverride, int type) {
    GameObject* anchor = anchorOverride ? anchorOverride : obj;
    Piece* anchorPiece = pieceOf(anchor);
    runAnchor_ = Ref<Piece>(anchorPiece);
    Vec2 slot = anchorPiece ? anchorPiece->data.slot : Vec2{0, 0};
    if (list.size() < 3) return;
    // Specials next to the run are hit before the run's own pieces go, while their slots can still
    // be read. A special at the inner corner of an L touches two run pieces, so it can be hit once
    // for each.
    for (Piece* piece : list) {
        if (!piece) continue;
        int x = int(piece->data.slot.x), y = int(piece->data.slot.y);
        const int nx[4] = {x + 1, x - 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
            Piece* n = pieceAt(nx[k], ny[k]);
            if (n && n->data.type >= 100) hitSpecial(n);
        }
    }
    if (list.size() == 3) {
        destroyRun(list);
        comboStep();
        requestRefill();
    } else {
        // Four or more pieces earn something extra, depending on the mode. In level mode regroup
        // only breaks the pieces and clearRandom removes one more obstacle or piece; otherwise
        // regroup makes a bomb of the run's type at the anchor's slot and clearRandom only asks
        // for a refill.
        regroup(list, type, Bomb, slot);
        clearRandom();
        comboStep();
        requestRefill();
    }
}

void TurnController::destroyRun(const std::vector<Piece*>& list) {
    breakSound();
    flashVignette();
    // The raw pointers are turned into Refs before the first destruction, so a piece that
    // disappears while the loop runs is skipped rather than read.
    std::vector<Ref<Piece>> pieces(list.begin(), list.end());
    for (auto& p : pieces)
        if (p) destroyOnce(Ref<GameObject>(p->gameObject()));
}

void TurnController::regroup(const std::vector<Piece*>& list, int type, int power, Vec2 pos) {
    breakSound();
    flashVignette();
    std::vector<Ref<Piece>> pieces(list.begin(), list.end());
    if (session().mode == Mode::Level) {
        for (auto& p : pieces) {
            if (!p) continue;
            p->isNew = true;
            destroyOnce(Ref<GameObject>(p->gameObject()));
        }
        // Level mode ends here, so type, power and pos go unused and no power piece is created.
        return;
    }
    // Only pieces still on their slot: one whose destruction has started
    // (a piece in both runs of a swap) is not taken twice.
    for (auto& p : pieces)
        if (p && pieceAt(p->slotX(), p->slotY()) == p.get()) p->regroup(pos);
    startRoutine(spawnPowerPiece(type, power, pos));
}

// Leaves 0.4 seconds before the new piece is made, then another 0.2 before its collider is
// switched on. The piece may be gone by the end of the second wait, hence the Ref and the test.
Routine TurnController::spawnPowerPiece(int type, int power, Vec2 pos) {
    co_await wait::seconds(0.4f);
    PieceSpawner* sp = spawner();
    if (!sp) co_return;
    Ref<GameObject> piece(sp->makePowerPiece(type, power, Vec3{pos.x, pos.y, 0}));
    co_await wait::seconds(0.2f);
    if (!piece) co_return;
    if (Collider2D* c = piece->getComponent<Collider2D>()) c->enabled = true;
}

// Can be called many times in one turn: each call sets the countdown back to 0.5 and the requests
// do not add up, so one refill follows the last of them.
void TurnController::requestRefill() {
    if (!refillLoop) return;
    refillLoop->countdown = kRefillDelay;
    refillLoop->setEnabled(true);
}

// The star wins when it rests on the lowest slot of its column that has a cell. If a column has no
// cells at heights 0 and 1, lowest becomes 2 and the star wins at height 2.
void TurnController::checkStarWin() {
    Piece* star = starPiece.get();
    CellGrid* g = CellGrid::instance.get();
    // A star landing after the game was won or lost changes nothing.
    if (!star || !g || GameClock::gameEnded()) return;
    int x = int(star->data.slot.x);
    if (!onBoard(x, 0)) return;
    int lowest = 0;
    for (int y = 0; y < kBoardHeight; ++y)
        if (g->cellObjects[x][y]) {
            lowest = y;
            break;
        }
    if (int(star->data.slot.y) != lowest) return;
    if (GameClock* t = GameClock::instance.get()) t->win();
    Destroy(star->gameObject());
}

// --- powers ---

void TurnController::explodeBomb(int x, int y) {
    requestRefill();
    ScoreKeeper* fx = ScoreKeeper::instance.get();
    for (int i = x - 1; i <= x + 1; ++i)
        for (int k = y - 1; k <= y + 1; ++k) {
            if ((i == x && k == y) || !onBoard(i, k)) continue;
            Piece* j = pieceAt(i, k);
            if (!j) continue;
            int type = j->data.type;
            if (type == 99) continue;
            if (type > 100) {
                hitSpecial(j);
                continue;
            }
            if (fx && int(fx->effectTemplates.size()) > 2 && fx->effectTemplates[2]) {
                GameObject* blast = Instantiate(*fx->effectTemplates[2], &j->transform(), false);
                blast->transform().setPosition(j->transform().position());
            }
            destroyOnce(Ref<GameObject>(j->gameObject()));
        }
}

// Clears a row of 7 or a column of 9 slots, except the slot it starts from. In the row through
// (2,4) that is x = 0, 1, 3, 4, 5 and 6. An effect shields the piece on its cell: the effect goes,
// the piece stays. The star is left alone.
void TurnController::clearLine(bool row, int x, int y) {
    requestRefill();
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->fire();
    // Targets are gathered before anything is changed. Removing effects during the scan could
    // expose pieces that this same line is meant to leave standing.
    std::vector<Ref<Cell>> cells;
    std::vector<Ref<Piece>> pieces;
    int count = row ? 7 : 9;
    for (int i = 0; i < count; ++i) {
        int cx = row ? i : x, cy = row ? y : i;
        if ((row && cx == x) || (!row && cy == y)) continue;
        Cell* c = cellAt(cx, cy);
        if (c && c->data.effect > 0) cells.emplace_back(c);
        Piece* j = pieceAt(cx, cy);
        if (j && j->data.type != 99 && !(c && c->data.effect > 0)) pieces.emplace_back(j);
    }
    for (auto& c : cells)
        if (c) c->removeEffect();
    for (auto& p : pieces)
        if (p) destroyOnce(Ref<GameObject>(p->gameObject()));
}

void TurnController::clearRow(int x, int y) {
    clearLine(true, x, y);
}

void TurnController::clearColumn(int x, int y) {
    clearLine(false, x, y);
}

void TurnController::clearKind(int type, Vec3 pos) {
    startRoutine(destroyKind(type, pos));
}

// Fires a beam at each piece of the type and destroys it, all in one pass before the wait. Pieces
// that arrive later are not affected. Input stays blocked for the 0.2 seconds that follow.
Routine TurnController::destroyKind(int type, Vec3 pos) {
    if (inputBlocker) inputBlocker->setActive(true);
    requestRefill();
    ScoreKeeper* fx = ScoreKeeper::instance.get();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            Piece* j = pieceAt(x, y);
            if (!j || j->data.type != type) continue;
            if (fx) fx->shootBeam(pos, j->transform().position());
            destroyOnce(Ref<GameObject>(j->gameObject()));
        }
    co_await wait::seconds(0.2f);
    if (inputBlocker) inputBlocker->setActive(false);
}

void TurnController::addBonusTime() {
    startRoutine(raiseClock());
}

// Adds up to 22 to the clock, one per frame, so the bar climbs visibly, and stops at 270. From 200
// it ends at 222 if nothing else changes the clock; from 260 the tenth step reaches 270 and ends
// the routine.
Routine TurnController::raiseClock() {
    for (int i = 0; i < 22; ++i) {
        GameClock* t = GameClock::instance.get();
        if (!t) co_return;
        t->timeLeft += 1;
        if (t->timeLeft >= 270) {
            t->timeLeft = 270;
            co_return;
        }
        co_await wait::nextFrame();
    }
}

// Removes one thing that stands in the player's way, by priority: a piece below the star once it
// is placed, else a random cell effect, else a piece on a layered cell. Only the first case that
// applies is tried. The refill is requested in every mode.
void TurnController::clearRandom() {
    requestRefill();
    if (session().mode != Mode::Level) return;
    if (starPlaced) {
        Vec2 slot = slotUnderStar();
        Piece* j = pieceAt(int(slot.x), int(slot.y));
        // With nothing below the star, slotUnderStar gives the star's own slot, and this test then
        // keeps the star from being destroyed.
        if (j && j->data.type != 99) destroyOnce(Ref<GameObject>(j->gameObject()));
        return;
    }
    std::vector<Ref<Cell>> effects;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (Cell* c = cellAt(x, y); c && c->data.effect > 0) effects.emplace_back(c);
    if (!effects.empty()) {
        effects[Random::range(0, int(effects.size()))]->removeEffect();
        return;
    }
    destroyOnLayeredCell();
}

// Picks among pieces whose cell has more than one layer, and does nothing when there are none.
void TurnController::destroyOnLayeredCell() {
    std::vector<Ref<Piece>> pieces;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            Cell* c = cellAt(x, y);
            Piece* j = pieceAt(x, y);
            if (c && c->data.layers > 1 && j) pieces.emplace_back(j);
        }
    if (pieces.empty()) return;
    Ref<Piece> pick = pieces[Random::range(0, int(pieces.size()))];
    if (pick) destroyOnce(Ref<GameObject>(pick->gameObject()));
}

Vec2 TurnController::slotUnderStar() {
    Piece* star = starPiece.get();
    if (!star) return {0, 0};
    int x = int(star->data.slot.x), sy = int(star->data.slot.y);
    std::vector<Vec2> below;
    for (int y = 0; y < sy; ++y)
        if (Piece* j = pieceAt(x, y)) below.push_back(j->data.slot);
    if (below.empty()) return star->data.slot;
    return below[Random::range(0, int(below.size()))];
}

// Called when a piece at (x, y) breaks. Only the four straight neighbours lose their effect; the
// piece's own cell and the diagonals are not touched.
void TurnController::clearNeighbourEffects(int x, int y) {
    const int nx[4] = {x - 1, x + 1, x, x};
    const int ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k)
        if (Cell* c = cellAt(nx[k], ny[k])) c->removeEffect();
}

void TurnController::addBonusPower() {
    // Draws random slots until one holds a plain piece without a power on a cell without an
    // effect. The limit of 62 draws keeps a board with no such slot from looping forever, so a
    // call may end without giving any power.
    for (int draw = 0; draw < 62; ++draw) {
        int x = Random::range(0, kBoardWidth);
        int y = Random::range(0, kBoardHeight);
        Piece* j = pieceAt(x, y);
        Cell* c = cellAt(x, y);
        if (!j || j->data.type == 8 || j->data.power != 0) continue;
        if (c && c->data.effect != 0) continue;
        j->data.power = Random::range(0, 2) == 0 ? RowClear : ColumnClear;
        return;
    }
}

void TurnController::placeStar() {
    CellGrid* g = CellGrid::instance.get();
    PieceSpawner* sp = spawner();
    if (!g || !sp) return;
    // Searches from the top row down and uses the first row that has any cell, picking one of its
    // columns at random. Rows that are empty in this board's shape are passed over.
    for (int y = kBoardHeight - 1; y >= 0; --y) {
        std::vector<int> columns;
        for (int x = 0; x < kBoardWidth; ++x)
            if (g->cellObjects[x][y]) columns.push_back(x);
        if (columns.empty()) continue;
        int x = columns[Random::range(0, int(columns.size()))];
        sp->makeStar(Vec2{float(x), float(y)});
        if (SoundPlayer* s = SoundPlayer::instance.get()) s->starIn();
        return;
    }
}

// --- members of the goals ---

void TurnController::readGoalAnimals() {
    // Without a goal panel the level draws from every animal.
    const auto& read = playEvents().goalAnimals;
    if (goalPanel && read) goalAnimals = read(goalPanel.get());
}

}  // namespace zs

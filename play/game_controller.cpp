/*
 * Turns pointer input into moves on the board and carries out what they cause. Each frame the
 * pressed piece and the piece now under the pointer are paired; neighbours go to a rule test,
 * which slides both back or swaps their slots and destroys the runs formed. Destruction goes
 * through one guard that compares a piece with the one registered at its slot, so slots must be
 * registered before runs are processed. Runs, blasts and line clears then request a refill from
 * the drop component. Play opens only when the start-up routine sets the game state, after the
 * board has had time to build.
 */
#include "play/game_controller.h"

#include <cmath>
#include <string>

#include "board/cell.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_motion.h"
#include "board/piece_spawner.h"
#include "modes/game_session.h"
#include "modes/goal_slot.h"
#include "modes/level_setup.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/services/random.h"
#include "play/effect_spawner.h"
#include "play/spawn_controller.h"
#include "play/supporter.h"
#include "play/timer.h"
#include "presentation/sound_player.h"

namespace zs {

namespace {

// May be null, so callers test the result before using it.
PieceSpawner* spawner() {
    return PieceSpawner::instance.get();
}

// The live piece at a slot; nothing off the board, on an empty slot or
// for a piece whose object is going.
Piece* pieceAt(int x, int y) {
    PieceSpawner* sp = spawner();
    return sp ? sp->pieceAt(x, y) : nullptr;
}

Cell* cellAt(int x, int y) {
    CellGrid* g = CellGrid::instance.get();
    return g ? g->cellAt(x, y) : nullptr;
}

Piece* pieceOf(GameObject* obj) {
    return obj ? obj->getComponent<Piece>() : nullptr;
}

// Matches the word anywhere in the object's name, so selection depends on how the piece objects
// are named: renaming them would make them impossible to pick.
bool nameHasJewel(const GameObject* obj) {
    return obj && obj->name.find("Jewel") != std::string::npos;
}

void crashSound() {
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->pieceBreak();
}

void glass() {
    if (EffectSpawner* e = EffectSpawner::effect.get()) e->glass();
}

void comboStep() {
    if (EffectSpawner* e = EffectSpawner::effect.get()) e->ComBoInc();
}

}  // namespace

// The shared reference is set here, ahead of Start, which launches the start-up routine.
void GameController::Awake() {
    action = Ref<GameController>(this);
    Time::setTargetFrameRate(60);
}

void GameController::Start() {
    startRoutine(StartUp());
}

void GameController::OnDestroy() {}

// The board is built by the grid's own routine while this one waits. GameState keeps its earlier
// value until the wait ends, so with STARTING the back key does nothing in the meantime.
Routine GameController::StartUp() {
    CellGrid* g = CellGrid::instance.get();
    if (GameSession::mode == 1) {
        std::string name =
            GameSession::chosenLevel ? GameSession::chosenLevel->name : std::string();
        if (g) g->startRoutine(g->buildBoard(name));
        co_await wait::endOfFrame();
        // Reads the animal kinds from the goal panel after one end-of-frame wait, and only in mode
        // 1; the classic board has no such step.
        CheckConditionsAniNum();
        co_await wait::seconds(1.5f);
    } else {
        if (g) g->startRoutine(g->buildBoard("classic"));
        co_await wait::seconds(1.5f);
    }
    // The combo and clock ticking are started just before the state becomes PLAYING, so neither
    // counts the waiting time above.
    if (EffectSpawner* e = EffectSpawner::effect.get()) e->startRoutine(e->ComboTick());
    if (Timer* t = Timer::timer.get()) t->TimeTick(true);
    GameState = Timer::PLAYING;
    if (NoSelect) NoSelect->setActive(false);
    isUseShalou = 0;
    if (PieceSpawner* sp = spawner()) sp->collectOrdinary();
    GetItemsName();
}

// --- per frame ---

void GameController::Update() {
    JewelSelecter();
    backpress();
    // Adds up frame times and starts an advert drop once the sum passes 60. The sum then restarts
    // from zero, so the small overshoot is dropped rather than carried over.
    timeAds += Time::deltaTime();
    if (timeAds > 60) {
        startRoutine(RandomDropAds());
        timeAds = 0;
    }
}

void GameController::JewelSelecter() {
    if (Input::getMouseButtonDown(0)) {
        ishold = true;
        // An earlier Pointer is kept, which makes two ways of swapping work: drag from one piece
        // to its neighbour, or tap one, release, and press the other. Releasing clears ishold but
        // not Pointer.
        if (!Pointer) Pointer = Ref<GameObject>(JewelTouchChecker(Input::mousePosition()));
        if (Supporter* s = Supporter::sp.get()) s->StopSuggestionAnim();
        if (Pointer && !nameHasJewel(Pointer.get())) Pointer = nullptr;
    } else if (Input::getMouseButton(0) && ishold) {
        if (Pointer) {
            EnableSelector(Pointer->transform().position());
            // Refreshed on each held frame, so the swap starts as soon as the pointer enters a
            // neighbour, without waiting for the release.
            Selected = Ref<GameObject>(JewelTouchChecker(Input::mousePosition()));
        }
        if (Selected && Selected != Pointer && nameHasJewel(Selected.get())) {
            if (DistanceChecker(Pointer.get(), Selected.get())) {
                RuleChecker(Pointer.get(), Selected.get());
                // Both ends are cleared after an attempt, accepted or not. Otherwise the next held
                // frame would pair the same pieces again.
                Pointer = nullptr;
                Selected = nullptr;
                if (Selector) Selector->setActive(false);
            } else {
                // The piece is out of reach, so it becomes the new first choice instead of
                // cancelling the selection.
                Pointer = Selected;
                Selected = nullptr;
                EnableSelector(Pointer->transform().position());
            }
        }
    } else if (Input::getMouseButtonUp(0)) {
        ishold = false;
    }
}

// Returns the object under a screen point, or null unless it carries a piece with a type below 100
// and canTouch set. Depth is dropped because the overlap test is two-dimensional.
GameObject* GameController::JewelTouchChecker(Vec3 screenPosition) const {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Vec3 world = cam->screenToWorldPoint(screenPosition);
    Collider2D* hit = Physics2D::overlapPoint({world.x, world.y});
    if (!hit) return nullptr;
    GameObject* obj = hit->gameObject();
    Piece* j = pieceOf(obj);
    if (!j || j->data.type >= 100 || !j->canTouch) return nullptr;
    return obj;
}

bool GameController::DistanceChecker(const GameObject* obj1, const GameObject* obj2) {
    if (!obj1 || !obj2) return false;
    // Slot units under the pieces' common parent: the board may be drawn at
    // any scale, and a diagonal neighbour must stay out of reach.
    Vec3 a = obj1->transform().localPosition(), b = obj2->transform().localPosition();
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // A side neighbour lies exactly 1 away and passes; a diagonal one is about 1.41 away and
    // fails. The distance of a piece to itself would pass too, so the caller rules that out first.
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= 1.0f;
}

void GameController::EnableSelector(Vec3 pos) {
    if (!Selector) return;
    Selector->transform().setPosition(pos);
    Selector->setActive(true);
}

// Acts as a toggle between PLAYING and PAUSE. In other states, such as STARTING, the key press is
// ignored.
void GameController::backpress() {
    if (!Input::getKeyDown(Key::Back)) return;
    Timer* t = Timer::timer.get();
    if (!t) return;
    if (GameState == Timer::PLAYING)
        t->Pause();
    else if (GameState == Timer::PAUSE)
        t->Resume();
}

// --- swaps ---

void GameController::RuleChecker(GameObject* obj1, GameObject* obj2) {
    Piece* a = pieceOf(obj1);
    Piece* b = pieceOf(obj2);
    if (!a || !b) return;
    Vec2 posA = a->data.slot, posB = b->data.slot;
    int typeA = a->data.type, typeB = b->data.type;
    // Each run is looked up for the piece's own type at the other piece's slot, as if the swap had
    // happened. Nothing has moved yet, so a refused swap has no slots to restore.
    std::vector<Piece*> list1 = PieceMotion::joinRuns(a->columnRun(posB, typeA, nullptr),
                                                      a->rowRun(posB, typeA, nullptr), a);
    std::vector<Piece*> list2 = PieceMotion::joinRuns(b->columnRun(posA, typeB, nullptr),
                                                      b->rowRun(posA, typeB, nullptr), b);
    // A magic piece (8) needs no run to be accepted, but its swap with the star (99) is refused.
    // Clearing the partner's type would otherwise destroy the star.
    bool magicWithStar = (typeA == 8 && typeB == 99) || (typeA == 99 && typeB == 8);
    bool accepted =
        !magicWithStar && (list1.size() > 2 || typeA == 8 || list2.size() > 2 || typeB == 8);
    if (!accepted) {
        a->playMoveBack(obj2);
        b->playMoveBack(obj1);
        return;
    }
    // Both positions are read before either slide starts, so the second piece heads for where the
    // first one stood, not for where it has already moved.
    Vec3 local1 = obj1->transform().localPosition(), local2 = obj2->transform().localPosition();
    PieceMotion::slideTo(obj1, Vec2{local2.x, local2.y}, 0.2f);
    PieceMotion::slideTo(obj2, Vec2{local1.x, local1.y}, 0.2f);
    // Must come before JewelProcess: destroyOnce looks a piece up at its own slot and would ignore
    // both swapped pieces if the register still held the old places.
    SwapJewelPosition(*a, *b);
    JewelProcess(list1, list2, obj1, obj2);
}

// Exchanges the slots in the data and then registers each piece at its new slot, so the two
// records agree again.
void GameController::SwapJewelPosition(Piece& jewel1, Piece& jewel2) {
    std::swap(jewel1.data.slot, jewel2.data.slot);
    PieceSpawner* sp = spawner();
    if (sp) {
        for (Piece* j : {&jewel1, &jewel2}) {
            int x = int(j->data.slot.x), y = int(j->data.slot.y);
            sp->registerPiece(x, y, j);
        }
    }
    // A swap can carry the star to the bottom of its column, so the win test runs here as well.
    if (jewel1.data.type == 99 || jewel2.data.type == 99) WinChecker();
}

void GameController::JewelProcess(const std::vector<Piece*>& list1,
                                  const std::vector<Piece*>& list2, GameObject* obj1,
                                  GameObject* obj2) {
    // References and types are taken up front because handling the first run may destroy either
    // object before the second half reads it.
    Ref<GameObject> r1(obj1), r2(obj2);
    Piece* a = pieceOf(obj1);
    Piece* b = pieceOf(obj2);
    int typeA = a ? a->data.type : -1;
    int typeB = b ? b->data.type : -1;
    // A run takes precedence over the magic effect on each side. Example: if the first piece
    // completes a run of 3 and the second is magic, the run is processed first and then the magic
    // step clears the first piece's type.
    if (list1.size() >= 3) {
        ListProcess(list1, obj1, nullptr, typeA);
    } else if (typeA == 8) {
        magicStep(r1, r2, typeB);
    }
    if (list2.size() >= 3) {
        ListProcess(list2, obj2, nullptr, typeB);
    } else if (typeB == 8) {
        magicStep(r2, r1, typeA);
    }
}

// The magic piece clears every piece of its partner's type; both pieces go.
// A piece whose destruction has started is not destroyed again.
void GameController::magicStep(const Ref<GameObject>& magic, const Ref<GameObject>& partner,
                               int partnerType) {
    // The partner goes first and the magic piece last. If the partner was already destroyed with
    // its run, this call does nothing, and the type is still cleared from the partner's position
    // while its object exists.
    destroyOnce(partner);
    if (partner) startRoutine(DestroyType(partnerType, partner->transform().position()));
    destroyOnce(magic);
}

// The common gate for destroying pieces in this class. It lets overlapping causes, such as a run
// and a blast, name the same piece while its destruction starts once.
void GameController::destroyOnce(const Ref<GameObject>& obj) {
    if (!obj || obj->isDestroying()) return;
    Piece* j = pieceOf(obj.get());
    if (!j) return;
    int x = int(j->data.slot.x), y = int(j->data.slot.y);
    // A piece still registered at its slot has not started its destruction.
    if (pieceAt(x, y) != j) return;
    j->startDestruction();
}

// Variant for a run found without a swap: one list and one anchor piece. Lists shorter than 3 are
// ignored.
void GameController::JewelProcess(const std::vector<Piece*>& list1, GameObject* obj1) {
    Piece* j = pieceOf(obj1);
    if (list1.size() > 2) ListProcess(list1, obj1, nullptr, j ? j->data.type : -1);
}

void GameController::ListProcess(const std::vector<Piece*>& list, GameObject* obj, GameObject* obj1,
                                 int type) {
    // The anchor decides where a power piece will appear. Its slot is copied now, before the run
    // is destroyed.
    GameObject* anchor = obj1 ? obj1 : obj;
    Piece* aj = pieceOf(anchor);
    JewelScript = Ref<Piece>(aj);
    Vec2 slot = aj ? aj->data.slot : Vec2{0, 0};
    if (list.size() < 3) return;
    LevelSetup* levelSetup = LevelSetup::instance.get();
    for (Piece* piece : list) {
        if (!piece) continue;
        int x = int(piece->data.slot.x), y = int(piece->data.slot.y);
        // The four side neighbours of each run piece are tested for types from 100 up. A special
        // piece in the inner corner of an L-shaped run touches two run pieces, so it can be hit
        // twice in one turn.
        const int nx[4] = {x + 1, x - 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
            Piece* n = pieceAt(nx[k], ny[k]);
            if (n && n->data.type >= 100 && levelSetup) levelSetup->hitSpecial(n);
        }
    }
    // Exactly 3 pieces are simply destroyed. Four or more earn an extra: outside mode 1 a BOOM
    // piece at the anchor slot, in mode 1 the bonus removal done by DestroyRandom.
    if (list.size() == 3) {
        DestroyJewel(list);
        comboStep();
        dropjewel();
    } else {
        regroup(list, type, BOOM, slot);
        DestroyRandom();
        comboStep();
        dropjewel();
    }
}

void GameController::DestroyJewel(const std::vector<Piece*>& list) {
    crashSound();
    glass();
    // The raw pointers become references before the first destruction, so a piece that disappears
    // along the way is skipped instead of being read.
    std::vector<Ref<Piece>> pieces(list.begin(), list.end());
    for (auto& p : pieces)
        if (p) destroyOnce(Ref<GameObject>(p->gameObject()));
}

void GameController::regroup(const std::vector<Piece*>& list, int type, int power, Vec2 pos) {
    crashSound();
    glass();
    std::vector<Ref<Piece>> pieces(list.begin(), list.end());
    // In mode 1 a long run leaves no power piece: its pieces are flagged and destroyed where they
    // stand.
    if (GameSession::mode == 1) {
        for (auto& p : pieces) {
            if (!p) continue;
            p->isNew = true;
            destroyOnce(Ref<GameObject>(p->gameObject()));
        }
        return;
    }
    // Only pieces still on their slot: one whose destruction has started
    // (a piece in both runs of a swap) is not taken twice.
    for (auto& p : pieces)
        if (p && pieceAt(p->slotX(), p->slotY()) == p.get()) p->regroup(pos);
    startRoutine(SpawnPowerPiece(type, power, pos));
}

// The arguments are passed by value because the routine outlives the call that started it. It
// waits 0.4 seconds after the regroup before creating the piece.
Routine GameController::SpawnPowerPiece(int type, int power, Vec2 pos) {
    co_await wait::seconds(0.4f);
    PieceSpawner* sp = spawner();
    if (!sp) co_return;
    Ref<GameObject> piece(sp->makePowerPiece(type, power, Vec3{pos.x, pos.y, 0}));
    co_await wait::seconds(0.2f);
    // The new piece may have been destroyed during the wait, so the reference is tested again. Its
    // collider is enabled last, and picking depends on that collider.
    if (!piece) co_return;
    if (Collider2D* c = piece->getComponent<Collider2D>()) c->enabled = true;
}

// Sets the full delay again and enables the drop component. Repeated calls within a turn therefore
// renew one request instead of stacking several.
void GameController::dropjewel() {
    if (!drop) return;
    drop->DELAY = DROP_DELAY;
    drop->setEnabled(true);
}

// The level is won when the star stands on the lowest existing cell of its column. Example: if y 0
// and 1 have no cell object, the star must reach y 2.
void GameController::WinChecker() {
    Piece* star = JewelStar.get();
    CellGrid* g = CellGrid::instance.get();
    if (!star || !g) return;
    int x = int(star->data.slot.x);
    // Guards the direct array access below; without it a star off the board would index outside
    // the grid.
    if (!onBoard(x, 0)) return;
    int lowest = 0;
    for (int y = 0; y < kBoardHeight; ++y)
        if (g->cellObjects[x][y]) {
            lowest = y;
            break;
        }
    if (int(star->data.slot.y) != lowest) return;
    // The star's object is destroyed after the win is reported, and also when there is no timer to
    // report to.
    if (Timer* t = Timer::timer.get()) t->Win();
    Destroy(star->gameObject());
}

// --- powers ---

void GameController::PBoom(int x, int y) {
    // Blasts the up to eight slots around the centre, which is itself left alone. From corner (0,
    // 0) just three neighbours are on the board.
    dropjewel();
    EffectSpawner* fx = EffectSpawner::effect.get();
    LevelSetup* levelSetup = LevelSetup::instance.get();
    for (int i = x - 1; i <= x + 1; ++i)
        for (int k = y - 1; k <= y + 1; ++k) {
            if ((i == x && k == y) || !onBoard(i, k)) continue;
            Piece* j = pieceAt(i, k);
            if (!j) continue;
            int type = j->data.type;
            // The star survives a blast, since the win depends on it; types above 100 take a hit
            // instead of being destroyed.
            if (type == 99) continue;
            if (type > 100) {
                if (levelSetup) levelSetup->hitSpecial(j);
                continue;
            }
            // The size is checked before index 2 is read, so a shorter effect list means no blast
            // picture but still a destroyed piece.
            if (fx && int(fx->EffectPrefabs.size()) > 2 && fx->EffectPrefabs[2]) {
                GameObject* blast = Instantiate(*fx->EffectPrefabs[2], &j->transform(), false);
                blast->transform().setPosition(j->transform().position());
            }
            destroyOnce(Ref<GameObject>(j->gameObject()));
        }
}

void GameController::clearLine(bool row, int x, int y) {
    dropjewel();
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->fire();
    // Targets are gathered first and acted on afterwards. Removing an effect during the scan could
    // otherwise change how later slots are judged.
    std::vector<Ref<Cell>> cells;
    std::vector<Ref<Piece>> pieces;
    // A row clear walks 7 columns and a column clear 9 rows, so these numbers must agree with the
    // board's size.
    int count = row ? 7 : 9;
    for (int i = 0; i < count; ++i) {
        int cx = row ? i : x, cy = row ? y : i;
        if ((row && cx == x) || (!row && cy == y)) continue;
        Cell* c = cellAt(cx, cy);
        if (c && c->data.effect > 0) cells.emplace_back(c);
        Piece* j = pieceAt(cx, cy);
        // An effect shields the piece on its cell: the effect is removed and the piece stays. On a
        // cell with effect 0 the piece goes, unless it is the star.
        if (j && j->data.type != 99 && !(c && c->data.effect > 0)) pieces.emplace_back(j);
    }
    for (auto& c : cells)
        if (c) c->removeEffect();
    for (auto& p : pieces)
        if (p) destroyOnce(Ref<GameObject>(p->gameObject()));
}

void GameController::PDestroyRow(int x, int y) {
    clearLine(true, x, y);
}

void GameController::PDestroyCollumn(int x, int y) {
    clearLine(false, x, y);
}

void GameController::PDestroyType(int type, Vec3 pos) {
    startRoutine(DestroyType(type, pos));
}

Routine GameController::DestroyType(int type, Vec3 pos) {
    // NoSelect is active from here until 0.2 seconds after the clearing.
    if (NoSelect) NoSelect->setActive(true);
    dropjewel();
    EffectSpawner* fx = EffectSpawner::effect.get();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            // Pieces whose destruction has already begun are not returned here, so the partner
            // removed by magicStep gets no second effect.
            Piece* j = pieceAt(x, y);
            if (!j || j->data.type != type) continue;
            if (fx) fx->MGE(pos, j->transform().position());
            destroyOnce(Ref<GameObject>(j->gameObject()));
        }
    co_await wait::seconds(0.2f);
    if (NoSelect) NoSelect->setActive(false);
}

void GameController::PBonusTime() {
    startRoutine(TimeInc());
}

// Adds 1 per frame, up to 22 in all, and stops at 270. From 260 it ends after ten steps; from 100
// it adds the full 22.
Routine GameController::TimeInc() {
    for (int i = 0; i < 22; ++i) {
        // Fetched again on each pass because the timer may go away between frames.
        Timer* t = Timer::timer.get();
        if (!t) co_return;
        t->GameTime += 1;
        if (t->GameTime >= 270) {
            t->GameTime = 270;
            co_return;
        }
        co_await wait::nextFrame();
    }
}

// Requests a refill in either mode, then in mode 1 helps the player once, in fixed order: a piece
// below the star, else one cell effect, else a piece on a layered cell.
void GameController::DestroyRandom() {
    dropjewel();
    if (GameSession::mode != 1) return;
    if (isStar) {
        Vec2 slot = posUnderStar();
        Piece* j = pieceAt(int(slot.x), int(slot.y));
        // With nothing below the star, posUnderStar returns the star's own slot; the type test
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
    destroynotempty();
}

// Candidates are live pieces on cells with more than one layer. With none, nothing is destroyed.
void GameController::destroynotempty() {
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

Vec2 GameController::posUnderStar() {
    Piece* star = JewelStar.get();
    if (!star) return {0, 0};
    int x = int(star->data.slot.x), sy = int(star->data.slot.y);
    std::vector<Vec2> below;
    // Rows count upward from the bottom, so smaller y values lie under the star. Empty slots are
    // left out of the draw.
    for (int y = 0; y < sy; ++y)
        if (Piece* j = pieceAt(x, y)) below.push_back(j->data.slot);
    if (below.empty()) return star->data.slot;
    return below[Random::range(0, int(below.size()))];
}

// Works on the four side neighbours, not on the given slot itself; missing cells are passed over.
void GameController::CellRemoveEffect(int x, int y) {
    const int nx[4] = {x - 1, x + 1, x, x};
    const int ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k)
        if (Cell* c = cellAt(nx[k], ny[k])) c->removeEffect();
}

void GameController::AddBonusPower() {
    // The limit on draws ends the search when no piece qualifies. Slots may be drawn twice, so a
    // board with few candidates can end up with no bonus.
    for (int draw = 0; draw < 62; ++draw) {
        int x = Random::range(0, kBoardWidth);
        int y = Random::range(0, kBoardHeight);
        Piece* j = pieceAt(x, y);
        Cell* c = cellAt(x, y);
        if (!j || j->data.type == 8 || j->data.power != 0) continue;
        if (c && c->data.effect != 0) continue;
        // The draw gives 0 or 1, so row and column powers are equally likely.
        j->data.power = Random::range(0, 2) == 0 ? ROW_LIGHTING : COLLUMN_LIGHTING;
        return;
    }
}

// Searches from the top row down and places the star in a random existing cell of the first row
// that has one. It returns there, so a call makes at most one star.
void GameController::ShowStar() {
    CellGrid* g = CellGrid::instance.get();
    PieceSpawner* sp = spawner();
    if (!g || !sp) return;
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

// --- members of the goals, items and adverts ---

void GameController::CheckConditionsAniNum() {
    // Without a goal panel the level draws from every animal.
    if (Conditions) ConditionsList = GoalSlot::animalsFromSlots(Conditions.get());
}

// GetItemsName, UseShalou, TimeSub and bindNames are built with the item
// bar (items/game_controller_items.cpp).

// RandomDropAds and AdditionAward are built with the rewarded adverts
// (services/ads_game_controller.cpp).

}  // namespace zs

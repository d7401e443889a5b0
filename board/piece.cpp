/*
 * Runs a single piece on the board: finding the runs it belongs to, falling, playing its clips and
 * breaking. A check collects the piece's row and column partners, picks the entry of the run with
 * the most partners and hands that entry's run to the board events. Breaking empties the slot at
 * once and then plays out over several frames in a routine, reporting each stage through event
 * hooks that may be unset. The breaking flag and the slot registration are shared by these paths,
 * so a breaking piece no longer falls and is no longer found by scans.
 */
#include "board/piece.h"
#include "session/game_session.h"

#include "board/board_events.h"
#include "board/cell.h"
#include "board/cell_grid.h"
#include "board/piece_clips.h"
#include "board/piece_motion.h"
#include "board/piece_spawner.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "session/stored_names.h"

namespace zs {

namespace {

bool noMoveShown() {
    // An unset hook counts as no message on screen, so clips play normally without a listener.
    auto& query = boardEvents().noMoveShown;
    return query && query();
}

// The first behaviour of `copy` that flies it itself, nullptr when none does.
PieceFlight* flightOf(GameObject* copy) {
    for (const auto& c : copy->components())
        if (auto* flight = dynamic_cast<PieceFlight*>(c.get())) return flight;
    return nullptr;
}

}  // namespace

void Piece::Awake() {
    canTouch = true;
}

void Piece::FixedUpdate() {
    if (!render) return;
    // Set again on each fixed step, so a change of type or mode takes effect without a separate
    // call. The lower order draws these pieces behind the others in the same sorting layer.
    render->sortingOrder = (session().mode == Mode::Level && data.type >= 103) ? 1 : 2;
}

GameObject* Piece::visual() const {
    if (transform().childCount() == 0) return nullptr;
    return transform().getChild(0)->gameObject();
}

bool Piece::hasPowerMarker() const {
    GameObject* v = visual();
    return v && v->transform().childCount() == 1;
}

void Piece::playVisualClip(const char* name) {
    playClip(render ? render->gameObject() : visual(), name);
}

// --- life cycle ---

bool Piece::isBreaking() const {
    return breaking_ || gameObject()->isDestroying();
}

void Piece::startDestruction() {
    breaking_ = true;
    int x = slotX(), y = slotY();
    // The slot is emptied before the routine's first wait, so the board can treat it as free while
    // the breaking piece is still shown.
    leaveSlot(x, y);
    startRoutine(destruction(x, y));
}

void Piece::leaveSlot(int x, int y) {
    if (PieceSpawner* sp = PieceSpawner::instance.get()) sp->clearSlot(x, y);
    if (auto* c = gameObject()->getComponent<Collider2D>()) c->enabled = false;
}

// The slot is passed in by value because the piece has already left the grid when this runs, and
// the cell to be worn down is the one it broke in.
Routine Piece::destruction(int x, int y) {
    if (CellGrid* cellGrid = CellGrid::instance.get())
        if (Cell* c = cellGrid->cellAt(x, y)) c->removeLayer();
    const BoardEvents& events = boardEvents();
    if (events.pieceBreaking) events.pieceBreaking(x, y);
    co_await wait::seconds(kDestroyDelay);

    if (data.power == power::kBonusTime && events.bonusTimeBroken) events.bonusTimeBroken();
    if (hasPowerMarker()) {
        if (events.bombBroken) events.bombBroken(x, y);
        if (events.showBomb) events.showBomb(transform().position());
    }
    // The refill is requested only after the first wait and the bomb hooks. The end-of-frame waits
    // that follow spread scoring, combo and hint handling over separate frames.
    if (events.refillDue) events.refillDue();
    showBreakFlash();
    co_await wait::endOfFrame();

    if (events.pieceScored) events.pieceScored(transform().position(), gameObject(), isNew);
    co_await wait::endOfFrame();

    if (events.comboKept) events.comboKept();
    co_await wait::endOfFrame();

    if (events.hintReset) events.hintReset();
    if (session().mode == Mode::Level) {
        if (events.pieceCollected) events.pieceCollected(this);
    } else {
        // Classic mode: the round's bonus animal and a running combo start
        // the piece towards their counters; its removal below cuts the
        // flight short.
        if (events.bonusAnimalFlight)
            if (auto target = events.bonusAnimalFlight(gameObject(), transform().position())) {
                flyAway(*target);
                co_await wait::endOfFrame();
            }
        if (events.comboFlight)
            if (auto target = events.comboFlight(transform().position())) {
                flyAway(*target);
                co_await wait::endOfFrame();
            }
    }
    // The copy must be made before the piece is destroyed, as it takes its position, scale and
    // sprite from it.
    if (goalIcon) showDieEffect();
    zs::Destroy(gameObject());
}

void Piece::flyAway(Vec3 target) {
    Tween::move(gameObject(), target, 1.0f);
    Tween::scale(gameObject(), transform().localScale() * 0.5f, 1.0f);
    zs::Destroy(gameObject(), 1.0f);
}

void Piece::showDieEffect() {
    auto& deathEffect = boardEvents().deathEffectTemplate;
    GameObject* effect = deathEffect ? deathEffect() : nullptr;
    if (!effect || !goalIcon) return;
    Transform* parent = transform().parent();
    // The copy hangs under the piece's parent, not under the piece, so it outlives the piece and
    // can finish its flight.
    GameObject* copy = Instantiate(*effect, parent, false);
    copy->setActive(true);
    copy->transform().setPosition(transform().position());
    GameObject* v = visual();
    if (v) copy->transform().setLocalScale(v->transform().localScale());
    auto* face = copy->getComponent<SpriteRenderer>();
    if (face && render) face->sprite = render->sprite;
    Vec3 target = goalIcon->transform().position();
    if (PieceFlight* flight = flightOf(copy)) {
        flight->flyTo(target);
        return;
    }
    // A template without the fly-away behaviour still flies the same way.
    Tween::move(copy, target, 1.0f);
    Tween::scale(copy, copy->transform().localScale() * 0.4f, 1.0f);
    // The tweens take 1 second, so the copy stays at the goal for about half a second before it is
    // removed.
    zs::Destroy(copy, 1.5f);
}

void Piece::regroup(Vec2 pos) {
    startRoutine(regroupRoutine(pos));
}

Routine Piece::regroupRoutine(Vec2 pos) {
    breaking_ = true;
    int x = slotX(), y = slotY();
    leaveSlot(x, y);
    // The slide starts after 0.185 s and lasts 0.2 s, the same as destruction's first wait. The
    // piece therefore reaches pos about when its break effects begin, some 0.385 s after the
    // start.
    co_await wait::seconds(0.185f);
    PieceMotion::slideTo(gameObject(), pos, 0.2f);
    // destruction is started directly because startDestruction would empty the slot a second time,
    // when another piece may have fallen into it. The old x and y are passed on, so the layer is
    // removed from the cell the piece came from and not from pos.
    startRoutine(destruction(x, y));
}

void Piece::showBreakFlash() {
    auto& show = boardEvents().showBreakFlash;
    // fall skips breaking pieces, so it cannot have moved data.slot away from the place where the
    // piece broke.
    int x = slotX(), y = slotY();
    if (show && onBoard(x, y)) show(x, y, transform().position());
}

void Piece::fall() {
    if (data.type > piece::kStar || isBreaking()) return;
    PieceSpawner* sp = PieceSpawner::instance.get();
    CellGrid* cellGrid = CellGrid::instance.get();
    if (!sp || !cellGrid) return;
    int x = slotX(), y0 = slotY();
    if (!onBoard(x, y0)) return;
    int newY = y0;
    // Searches down for the lowest free slot. Cells with a code of 0 or less are passed over and a
    // locked cell ends the search: from row 5, with a hole in row 3, rows 4 and 2 free and rows 1
    // and 0 taken, the piece lands in row 2. A taken slot does not stop the search, so the pieces
    // of a column must fall from the bottom up or a higher one would be placed below a lower one.
    for (int y = y0 - 1; y >= 0; --y) {
        if (cellGrid->codeAt(x, y) <= 0) continue;
        if (cellGrid->effectAt(x, y) == effect::kLock) break;
        if (!sp->pieceAt(x, y)) newY = y;
    }
    // Clearing comes before registering, so a piece that stays put (newY equal to y0) ends up
    // registered again. The grid is updated before the movement starts, which lets the next piece
    // above see the freed slot right away.
    sp->clearSlot(x, y0);
    data.slot = Vec2(x, newY);
    sp->registerPiece(x, newY, this);
    Transform* parent = transform().parent();
    if (newY == y0 || (parent && !parent->gameObject()->activeInHierarchy())) return;
    startRoutine(PieceMotion::fallTo(gameObject(), data.slot, kFallSpeed));
}

void Piece::playMoveBack(GameObject* partner) {
    if (noMoveShown() || !partner) return;
    auto* other = partner->getComponent<Piece>();
    if (!other) return;
    float px = data.slot.x, py = data.slot.y;
    float qx = other->data.slot.x, qy = other->data.slot.y;
    const char* clip = nullptr;
    // The clip points from this piece's slot towards the partner's: slots x 2 and 3 in one row
    // give the right clip for the piece at 2 and the left clip for the one at 3.
    if (px == qx)
        clip = py < qy ? kMoveBackUpClip : kMoveBackDownClip;
    else
        clip = px < qx ? kMoveBackRightClip : kMoveBackLeftClip;
    playClip(visual(), clip);
}

void Piece::bounce() {
    if (session().playState != PlayState::Playing || noMoveShown()) return;
    playVisualClip(kBounceClip);
}

void Piece::greyOut() {
    playVisualClip(kDisableClip);
}

void Piece::appear() {
    // The appear clip brings the visual from scale 0 to its normal size; a
    // piece without it is shown at once.
    GameObject* holder = render ? render->gameObject() : visual();
    if (!playClip(holder, kEnableClip) && holder) holder->transform().setLocalScale({1, 1, 1});
}

void Piece::showHint() {
    playVisualClip(kHintClip);
}

void Piece::stopHint() {
    GameObject* holder = render ? render->gameObject() : visual();
    if (!holder) return;
    auto* p = holder->getComponent<Animation>();
    // Acts only while the hint itself is playing, so a bounce or disable clip is not cut off. The
    // rotation is reset below because stopping midway would leave the visual tilted.
    if (!p || !p->isPlaying(kHintClip)) return;
    p->stop();
    p->setEnabled(false);
    if (GameObject* v = visual()) v->transform().setLocalRotation(0);
}

// --- match finder ---

std::vector<Piece*> Piece::scan(Vec2 slot, int type, int dx, int dy) const {
    std::vector<Piece*> out;
    PieceSpawner* sp = PieceSpawner::instance.get();
    CellGrid* cellGrid = CellGrid::instance.get();
    if (!sp) return out;
    int x = slotIndex(slot.x) + dx, y = slotIndex(slot.y) + dy;
    // The slot tested may differ from the piece's own, as when trying out a move. The piece is
    // still registered at its old place and must not count as its own partner: at x 3 and tested
    // at x 2, the scan to the right stops at 3.
    int own = dx != 0 ? slotX() : slotY();
    for (; onBoard(x, y); x += dx, y += dy) {
        if ((dx != 0 ? x : y) == own) break;
        Piece* p = sp->pieceAt(x, y);
        if (!p || p->data.type != type) break;
        // A cell with an effect ends the run even if its piece has the right type. Without a cell
        // grid this test is skipped.
        if (cellGrid && cellGrid->effectAt(x, y) != 0) break;
        out.push_back(p);
    }
    return out;
}

std::vector<Piece*> Piece::sameLeft(Vec2 slot, int type) const {
    return scan(slot, type, -1, 0);
}
std::vector<Piece*> Piece::sameRight(Vec2 slot, int type) const {
    return scan(slot, type, 1, 0);
}
std::vector<Piece*> Piece::sameAbove(Vec2 slot, int type) const {
    return scan(slot, type, 0, 1);
}
std::vector<Piece*> Piece::sameBelow(Vec2 slot, int type) const {
    return scan(slot, type, 0, -1);
}

std::vector<Piece*> Piece::rowRun(Vec2 slot, int type, Piece* bonus) const {
    auto l = sameLeft(slot, type), r = sameRight(slot, type);
    // The piece itself is not counted here, so two partners mean a run of three. One on each side
    // is enough.
    if (l.size() + r.size() < 2) return {};
    return PieceMotion::joinRuns(l, r, bonus);
}

std::vector<Piece*> Piece::columnRun(Vec2 slot, int type, Piece* bonus) const {
    auto t = sameAbove(slot, type), b = sameBelow(slot, type);
    if (t.size() + b.size() < 2) return {};
    return PieceMotion::joinRuns(t, b, bonus);
}

std::vector<Piece*> Piece::runPieces() {
    Vec2 pos = data.slot;
    int t = data.type;
    // The two runs are built without a bonus and this piece is added once, so it is not listed
    // twice. Two partners in the row and two in the column give 5 entries. One to the left and one
    // above give no run, since each line needs two partners of its own.
    return PieceMotion::joinRuns(rowRun(pos, t), columnRun(pos, t), this);
}

int Piece::runPieceCount() {
    return static_cast<int>(runPieces().size());
}

void Piece::checkRuns() {
    if (data.type == piece::kStar) {
        if (auto& checked = boardEvents().starChecked) checked();
        return;
    }
    auto list = runPieces();
    if (list.size() >= 3) {
        handleRun(list);
        checked = true;
    }
}

Piece* Piece::pickCrossing(const std::vector<Piece*>& list) {
    Piece* best = nullptr;
    int bestCount = -1;
    for (Piece* e : list) {
        if (!e) continue;
        // A piece already marked as checked is not scanned again and counts as the length of the
        // list. In a row of three whose middle piece also has two partners in its column, the ends
        // count 3 and the middle 5, so the middle is picked.
        int count = e->checked ? static_cast<int>(list.size()) : e->runPieceCount();
        if (count > bestCount) {
            bestCount = count;
            best = e;
        }
    }
    return best;
}

void Piece::handleRun(const std::vector<Piece*>& list) {
    Piece* best = pickCrossing(list);
    if (!best) return;
    // The run sent out is that of the picked piece and can be longer than the list, as it includes
    // the crossing line. The second argument is the piece that made the check, not the picked one.
    if (auto& found = boardEvents().runFound) found(best->runPieces(), gameObject());
}

}  // namespace zs

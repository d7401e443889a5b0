/*
 * Lets keys move a cursor over the board, pick a piece and swap it with a neighbour, through the
 * turn controller's own selection, touchedPiece and trySwap. Each Update first lets a pointer
 * press drop the cursor, then passes arrows and Enter or Space to handleKeys while the board is in
 * front, and last places the frame. FocusRing gets the same boardInFront test as its arrow taker,
 * so both agree on who owns the keys.
 */
#include "play/board_cursor.h"
#include "session/game_session.h"

#include <algorithm>
#include <string>

#include "board/piece_spawner.h"
#include "board/records.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/widgets.h"
#include "play/move_finder.h"
#include "play/turn_controller.h"
#include "session/stored_names.h"

namespace zs {

namespace {

void stopHint() {
    if (MoveFinder* s = MoveFinder::instance.get()) s->stopHint();
}

void hideSelectionFrame(TurnController& gc) {
    if (gc.selectionFrame) gc.selectionFrame->setActive(false);
}

}  // namespace

void BoardCursor::Awake() {
    instance = Ref<BoardCursor>(this);
    FocusRing::setArrowTaker(instance, &BoardCursor::boardInFront);
}

// Only direct children of interfaceRoot are looked at; an active one with a Canvas counts, even if
// that Canvas is disabled.
bool BoardCursor::popUpOpen() const {
    GameObject* root = interfaceRoot.get();
    if (!root) return false;
    for (Transform* child : root->transform().children()) {
        GameObject* o = child->gameObject();
        if (o->activeSelf() && !o->isDestroying() && o->getComponent<Canvas>()) return true;
    }
    return false;
}

bool BoardCursor::boardInFront() const {
    // Starting counts too, so a key can bring up the cursor early, but handleKeys moves and picks
    // nothing until Playing.
    PlayState state = session().playState;
    return TurnController::instance &&
           (state == PlayState::Playing || state == PlayState::Starting) && !popUpOpen();
}

void BoardCursor::Update() {
    if (Input::getMouseButtonDown(0)) {
        shown_ = asideForFocus_ = false;
        picked_ = nullptr;
    }
    const bool front = boardInFront();
    // While Tab has the focus on a button the cursor steps aside; the arrow
    // that brings the keys back shows it again where it was.
    if (FocusRing::shown()) asideForFocus_ = true;
    if (front) {
        // Enter and Space belong to the interface while its focus shows.
        bool enter = (Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space)) &&
                     !FocusRing::tookEnterThisFrame() && !FocusRing::shown();
        handleKeys(Input::arrowStep(), enter);
    }
    if (GameObject* f = frame.get()) {
        bool visible =
            shown_ && !asideForFocus_ && front && session().playState == PlayState::Playing;
        // Recomputed each frame, so the frame follows its slot if the piece parent moves, and set
        // before activation so it does not appear at its old place.
        if (visible) f->transform().setPosition(slotWorld(column_, row_) + Vec3{0, 0, -2});
        if (f->activeSelf() != visible) f->setActive(visible);
    }
}

void BoardCursor::handleKeys(Vec2 arrow, bool enter) {
    const bool moved = arrow.x != 0 || arrow.y != 0;
    if (!moved && !enter) return;
    if (!shown_ || asideForFocus_) {
        // The first key only shows where the keys act.
        if (!shown_) column_ = kStartColumn, row_ = kStartRow;
        shown_ = true;
        asideForFocus_ = false;
        return;
    }
    if (session().playState != PlayState::Playing) return;
    TurnController* gc = TurnController::instance.get();
    if (enter) return select();
    // A piece picked by keys turns the next arrow into a swap. If something else changed the
    // controller's selection, the two differ and arrows move the cursor again. The test of picked_
    // itself keeps two empty references from counting as a match.
    if (gc && picked_ && gc->selection == picked_) return swapToward(int(arrow.x), int(arrow.y));
    // The cursor stops at the edges without wrapping: Left from column 0 gives -1, clamped back to
    // 0.
    column_ = std::clamp(column_ + int(arrow.x), 0, kBoardWidth - 1);
    row_ = std::clamp(row_ + int(arrow.y), 0, kBoardHeight - 1);
}

void BoardCursor::select() {
    TurnController* gc = TurnController::instance.get();
    GameObject* piece = touchableAt(column_, row_);
    if (!gc || !piece) return;
    stopHint();
    // A second press on the picked piece lets it go; a press on another piece moves the selection
    // there.
    if (gc->selection.get() == piece) {
        gc->selection = nullptr;
        picked_ = nullptr;
        hideSelectionFrame(*gc);
        return;
    }
    gc->selection = Ref<GameObject>(piece);
    gc->dragTarget = nullptr;
    picked_ = gc->selection;
    if (GameObject* f = gc->selectionFrame.get()) {
        f->transform().setPosition(piece->transform().position());
        f->setActive(true);
    }
}

// The drag's step: a touchable neighbour is swapped with, by trySwap's rules.
void BoardCursor::swapToward(int dx, int dy) {
    TurnController* gc = TurnController::instance.get();
    GameObject* first = gc ? gc->selection.get() : nullptr;
    if (!first) return;
    GameObject* second = touchableAt(column_ + dx, row_ + dy);
    // Leaving here keeps the selection, so the player can try another arrow; past this point it is
    // cleared whatever trySwap decides.
    if (!second || second == first || !TurnController::areNeighbours(first, second)) return;
    stopHint();
    gc->trySwap(first, second);
    gc->selection = nullptr;
    gc->dragTarget = nullptr;
    picked_ = nullptr;
    hideSelectionFrame(*gc);
}

Vec3 BoardCursor::slotWorld(int x, int y) const {
    PieceSpawner* sp = PieceSpawner::instance.get();
    GameObject* parent = sp ? sp->pieceParent.get() : nullptr;
    Vec3 slot(float(x), float(y), 0);
    // Slots are one unit apart in the piece parent's local space; with no parent they are taken as
    // world coordinates.
    return parent ? parent->transform().transformPoint(slot) : slot;
}

GameObject* BoardCursor::touchableAt(int x, int y) const {
    TurnController* gc = TurnController::instance.get();
    Camera* cam = Camera::main();
    if (!gc || !cam || !onBoard(x, y)) return nullptr;
    // The slot's world position is turned into a screen point and put to touchedPiece, so the
    // controller decides what can be picked. Slots off the board are refused before that.
    GameObject* piece = gc->touchedPiece(cam->worldToScreenPoint(slotWorld(x, y)));
    bool named = piece && piece->name.find(kPieceObject) != std::string::npos;
    return named ? piece : nullptr;
}

}  // namespace zs

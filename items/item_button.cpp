/*
 * Runs one item button from press to board effect and keeps its remaining count as text in the
 * preference store. A press starts aiming, Update refreshes the target while aiming lasts, and the
 * release checks that target again, applies the effect and takes one item off the count. The
 * hourglass instead starts a routine that waits for the answer kept on the item bar, and is
 * charged only if the answer is to renew. Routines started on the button hold the input blocker up
 * for a moment after destructions. Spawner, grid, controller and score keeper are looked up
 * through their instances and tested before use.
 */
#include "items/item_button.h"
#include "session/game_session.h"

#include <charconv>

#include "board/cell.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "items/item_bar.h"
#include "modes/level_setup.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "play/score_keeper.h"
#include "play/turn_controller.h"
#include "session/stored_names.h"

namespace zs {

namespace {

// Types the hammer treats apart: 102 to 105 show a hit animation and are destroyed, 106 and up
// take a hit through LevelSetup instead. 102 is also the base of the animation index, so 102 picks
// cellAnimations[0], 105 picks [3] and 106 picks [4].
constexpr int kLayeredFirst = 102;
constexpr int kLayeredLast = 105;
constexpr int kFrozen = 106;
// Index of the renewal effect among the effect templates.
constexpr size_t kRenewalEffect = 15;
// How long the renewal effect stays after the board is renewed.
constexpr float kRenewalEffectLife = 2.5f;

// Without a spawner every slot counts as empty. destroyLine asks for the neighbours of edge slots
// without a range check, so x or y may be -1 or one past the board, and the spawner's lookup has
// to cope with that.
Piece* pieceAt(int x, int y) {
    PieceSpawner* sp = PieceSpawner::instance.get();
    return sp ? sp->pieceAt(x, y) : nullptr;
}

// 0 stands for a cell without effect and is also the answer when there is no grid.
int effectAt(int x, int y) {
    CellGrid* g = CellGrid::instance.get();
    return g ? g->effectAt(x, y) : 0;
}

// A plain switch that does not count its callers: when two routines overlap, the latest call
// decides whether the blocker is up.
void block(bool on) {
    TurnController* gc = TurnController::instance.get();
    if (gc && gc->inputBlocker) gc->inputBlocker->setActive(on);
}

void requestRefill() {
    if (TurnController* gc = TurnController::instance.get()) gc->requestRefill();
}

// One side of a line: from the slot next to (x, y) in direction (dx, dy)
// while the slots qualify.
std::vector<Piece*> side(Vec2 pos, int dx, int dy) {
    std::vector<Piece*> out;
    // Starting one step out keeps the slot itself out of the result. From x = 4 going left the
    // loop visits 3, 2, 1 and 0; if the cell at 1 has an effect, the result is the pieces at 3 and
    // 2.
    int x = slotIndex(pos.x) + dx, y = slotIndex(pos.y) + dy;
    for (; onBoard(x, y); x += dx, y += dy) {
        Piece* p = pieceAt(x, y);
        // An empty slot, a cell with an effect or a type above the star ends the line for good,
        // even if pieces further out would qualify.
        if (!p || effectAt(x, y) != 0 || p->data.type > piece::kStar) break;
        // The star is the level's way to the bottom row: lines pass it by.
        if (p->data.type == piece::kStar) continue;
        out.push_back(p);
    }
    return out;
}

std::vector<Piece*> joinedOrEmpty(const std::vector<Piece*>& a, const std::vector<Piece*>& b) {
    if (a.empty() && b.empty()) return {};
    return ItemButton::joinRuns(a, b);
}

}  // namespace

// Looks the piece up again by its own slot and compares pointers, so an object whose slot is empty
// or already holds another piece gives nullptr. The effects call this before they act on a target.
Piece* livePiece(GameObject* obj) {
    if (!obj || obj->isDestroying()) return nullptr;
    Piece* p = obj->getComponent<Piece>();
    if (!p) return nullptr;
    return pieceAt(p->slotX(), p->slotY()) == p ? p : nullptr;
}

// --- counts ---

std::string ItemButton::keyOf(ItemType type) {
    switch (type) {
        case Rocket:
            return kRocketCountKey;
        case Hammer:
            return kHammerCountKey;
        case RowLightning:
            return kRowLightningCountKey;
        case ColumnBomb:
            return kColumnBombCountKey;
        case Hourglass:
            return kHourglassCountKey;
        default:
            // Callers test for the empty key and then leave the store alone.
            return "";
    }
}

bool ItemButton::parseCount(const std::string& text, int& out) {
    int v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars skips no leading space and stops at the first character that does not fit, hence
    // the test of r.ptr. "12" gives 12; "12a", " 12" and a number too large for int give false and
    // 5. "-3" is read as -3, which checkCount later raises to 0.
    auto r = std::from_chars(b, e, v);
    if (text.empty() || r.ec != std::errc() || r.ptr != e) {
        out = kDefaultCount;
        return false;
    }
    out = v;
    return true;
}

void ItemButton::Start() {
    // Must come before checkCount: with the initial count of 0, checkCount would write "0" over
    // the saved number.
    loadCount();
    checkCount();
}

void ItemButton::loadCount() {
    std::string k = key();
    if (k.empty()) return;
    PreferenceStore& prefs = PreferenceStore::current();
    if (!prefs.hasKey(k)) prefs.setString(k, std::to_string(kDefaultCount));
    std::string text = prefs.getString(k);
    if (!parseCount(text, count)) {
        // The unreadable text stays stored until the count really changes
        // (an item used or added), so nothing is lost by merely looking.
        if (loggedBadText_ != text)
            Log::info("Item count \"" + k + "\" is not a number (\"" + text + "\"); counted as " +
                      std::to_string(kDefaultCount));
        // Remembering the text keeps repeated loads of the same unreadable value from logging
        // again.
        loggedBadText_ = text;
        text = std::to_string(count);
    }
    if (countText) countText->text = text;
}

void ItemButton::setUsable(bool usable) {
    // With raycastTarget off the image no longer catches the pointer; the dimming applies only if
    // the first child has a CanvasGroup.
    if (Image* img = gameObject()->getComponent<Image>()) img->raycastTarget = usable;
    if (Transform* first = transform().getChild(0))
        if (auto* group = first->gameObject()->getComponent<CanvasGroup>())
            group->alpha = usable ? 1.0f : 0.5f;
}

// A count of zero or less is brought to 0 in the field, the store and the label together. A
// positive count only makes the button usable; its label is left to loadCount.
void ItemButton::checkCount() {
    if (count <= 0) {
        if (!key().empty()) PreferenceStore::current().setString(key(), "0");
        count = 0;
        if (countText) countText->text = "0";
        setUsable(false);
    } else {
        setUsable(true);
    }
}

void ItemButton::useOne() {
    count -= 1;
    // Clamps before the save below, so a negative count is never stored: from 0 the field goes to
    // -1 and back to 0, and "0" is saved.
    checkCount();
    if (!key().empty()) PreferenceStore::current().setString(key(), std::to_string(count));
}

// --- pointer ---

bool ItemButton::canTarget(ItemType type, const Piece* piece) {
    if (!piece || !piece->canTouch) return false;
    int t = piece->data.type;
    switch (type) {
        case Rocket:
        case RowLightning:
        case ColumnBomb:
            return t < piece::kStar;
        // The hammer reaches special pieces too; no item takes the star.
        case Hammer:
            // The upper bound is inclusive: type 998 can be aimed at, 999 cannot.
            return t <= 998 && t != piece::kStar;
        default:
            return false;
    }
}

void ItemButton::OnPointerDown() {
    // A used-up item takes no presses even if its picture still would.
    TurnController* gc = TurnController::instance.get();
    if (count <= 0 || (gc && session().playState != PlayState::Playing)) return;
    aiming = true;
}

void ItemButton::Update() {
    if (aiming) aimStep();
}

void ItemButton::aimStep() {
    Camera* cam = Camera::main();
    Vec3 world = cam ? cam->screenToWorldPoint(Input::mousePosition()) : Vec3{};
    if (itemType != Hourglass && itemType != None) {
        Collider2D* hit = cam ? Physics2D::overlapPoint({world.x, world.y}) : nullptr;
        Piece* p = hit ? hit->gameObject()->getComponent<Piece>() : nullptr;
        // Over no piece at all the target is dropped, so letting go away from the pieces uses
        // nothing. A missing camera ends here too, as it gives no hit.
        if (!p)
            target = nullptr;
        else if (canTarget(itemType, p) && livePiece(p->gameObject()))
            target = Ref<GameObject>(p->gameObject());
        // A piece the item cannot act on keeps the earlier target.
    }
    if (dragIcon) {
        dragIcon->setActive(itemType != Hourglass);
        if (itemType != Hourglass) dragIcon->transform().setPosition({world.x, world.y, 0});
    }
    if (aimMarker) {
        if (target) {
            Vec3 at = target->transform().position();
            // Only x and y follow the target; the marker keeps its own z and so its depth in the
            // scene.
            aimMarker->transform().setPosition({at.x, at.y, aimMarker->transform().position().z});
            aimMarker->setActive(true);
        } else {
            aimMarker->setActive(false);
        }
    }
}

void ItemButton::clearAim() {
    if (dragIcon) dragIcon->setActive(false);
    if (aimMarker) aimMarker->setActive(false);
    // If the old target stayed, a new press released before the first aiming step could still act
    // on it.
    target = nullptr;
    aiming = false;
}

void ItemButton::OnPointerUp() {
    if (!aiming) return;
    // A game won or lost while the finger was down takes no item.
    TurnController* gc = TurnController::instance.get();
    if (gc && session().playState != PlayState::Playing) {
        clearAim();
        return;
    }
    GameObject* aimed = target.get();
    // The target may have gone since the last aiming step.
    if (aimed && !livePiece(aimed)) aimed = nullptr;
    // The hourglass is not charged here, because the player may still decline; renewBoard does it
    // after the answer.
    if (itemType == Hourglass) {
        offerRenewal(true);
    } else if (aimed) {
        switch (itemType) {
            case Rocket:
                applyRocket(aimed);
                break;
            case Hammer:
                applyHammer(aimed);
                break;
            case RowLightning:
                applyRowLightning(aimed);
                break;
            case ColumnBomb:
                applyColumnBomb(aimed);
                break;
            default:
                break;
        }
        if (itemType != None) {
            // useOne saves the lower number and loadCount reads it back for the label: with 5
            // items, "4" is stored and then shown. In the other order the label would still say 5.
            useOne();
            loadCount();
        }
    }
    clearAim();
}

// Checks neither the play state, the count nor canTarget, unlike the pointer path; the piece
// effects still refuse an object that livePiece rejects.
void ItemButton::applyTo(GameObject* piece) {
    switch (itemType) {
        case Rocket:
            applyRocket(piece);
            break;
        case Hammer:
            applyHammer(piece);
            break;
        case RowLightning:
            applyRowLightning(piece);
            break;
        case ColumnBomb:
            applyColumnBomb(piece);
            break;
        case Hourglass:
            offerRenewal(false);
            break;
        default:
            break;
    }
    clearAim();
}

// --- hourglass ---

void ItemButton::offerRenewal(bool useItem) {
    TurnController* gc = TurnController::instance.get();
    ItemBar* bar = ItemBar::instance.get();
    if (!gc || !bar) return;
    if (useItem) {
        if (gc->hourglassOffer) gc->hourglassOffer->setActive(true);
    } else {
        if (gc->hourglassOffer) gc->hourglassOffer->setActive(false);
        // Giving the answer in advance lets the wait in renewBoard end without the panel.
        bar->hourglassAnswer = 1;
    }
    bar->bindHourglassAnswers();
    // A second release while the panel waits asks the same question again;
    // one answer renews once and uses at most one hourglass.
    if (renewing_) return;
    startRoutine(renewBoard(useItem));
}

Routine ItemButton::renewBoard(bool useItem) {
    renewing_ = true;
    // The wait also ends when the controller or the bar is gone; otherwise renewing_ would stay
    // set and block later renewals. Both are fetched again afterwards, since they may have changed
    // during the wait.
    co_await wait::until([] {
        ItemBar* bar = ItemBar::instance.get();
        return !TurnController::instance || !bar || bar->hourglassAnswer != 0;
    });
    TurnController* gc = TurnController::instance.get();
    ItemBar* bar = ItemBar::instance.get();
    if (!gc || !bar) {
        renewing_ = false;
        co_return;
    }
    if (bar->hourglassAnswer == 1) {
        if (gc->hourglassOffer) gc->hourglassOffer->setActive(false);
        if (useItem) {
            useOne();
            loadCount();
        }
        Ref<GameObject> effect;
        ScoreKeeper* fx = ScoreKeeper::instance.get();
        if (fx && fx->effectTemplates.size() > kRenewalEffect &&
            fx->effectTemplates[kRenewalEffect]) {
            GameObject* e = Instantiate(*fx->effectTemplates[kRenewalEffect],
                                        fx->parent ? &fx->parent->transform() : nullptr, false);
            // Over the middle of the board.
            Vec3 centre{};
            if (CellGrid* g = CellGrid::instance.get())
                if (Cell* c = g->cellAt(3, 4)) centre = c->transform().position();
            e->transform().setPosition({centre.x, centre.y, e->transform().position().z});
            effect = Ref<GameObject>(e);
        }
        // Counted from the answer, pieces turn grey at 0.4 s, the rebuild starts at 1.4 s and the
        // effect goes 2.5 s later, at about 3.9 s.
        co_await wait::seconds(0.4f);
        if (PieceSpawner* sp = PieceSpawner::instance.get())
            for (int x = 0; x < kBoardWidth; ++x)
                for (int y = 0; y < kBoardHeight; ++y)
                    if (Piece* p = sp->pieceAt(x, y); p && p->data.type <= 98) p->greyOut();
        co_await wait::seconds(1.0f);
        // The rebuild runs on the spawner and is not awaited, so the lines after it do not wait
        // for the new board.
        if (PieceSpawner* sp = PieceSpawner::instance.get()) sp->startRoutine(sp->rebuild());
        // Left at 1, the answer would let the next renewal pass its wait without asking the
        // player.
        if (ItemBar* b = ItemBar::instance.get()) b->hourglassAnswer = 0;
        if (effect) Destroy(effect.get(), kRenewalEffectLife);
    } else {
        if (gc->hourglassOffer) gc->hourglassOffer->setActive(false);
        bar->hourglassAnswer = 0;
    }
    renewing_ = false;
}

// --- effects ---

void ItemButton::applyRocket(GameObject* piece) {
    Piece* p = livePiece(piece);
    if (!p) return;
    // Type and position are copied before the destruction starts, so the routine needs nothing
    // more from this piece.
    int type = p->data.type;
    Vec3 pos = p->transform().position();
    p->startDestruction();
    startRoutine(blockForRefill(type, pos));
}

Routine ItemButton::blockForRefill(int type, Vec3 pos) {
    block(true);
    requestRefill();
    ScoreKeeper* fx = ScoreKeeper::instance.get();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            Piece* p = pieceAt(x, y);
            if (!p || p->data.type != type) continue;
            if (fx) fx->shootBeam(pos, p->transform().position());
            p->startDestruction();
        }
    co_await wait::seconds(kBlockTime);
    block(false);
}

Routine ItemButton::blockForRefill() {
    block(true);
    requestRefill();
    co_await wait::seconds(kBlockTime);
    block(false);
}

void ItemButton::hitAnimation(Piece* piece) {
    LevelSetup* levelSetup = LevelSetup::instance.get();
    CellGrid* cellGrid = CellGrid::instance.get();
    if (!levelSetup || !cellGrid || !cellGrid->cellParent) return;
    // A type below 102 would wrap to a huge index and fail the range test, so one comparison
    // covers both ends.
    size_t index = static_cast<size_t>(piece->data.type - kLayeredFirst);
    if (index >= levelSetup->cellAnimations.size() || !levelSetup->cellAnimations[index]) return;
    Transform& parent = cellGrid->cellParent->transform();
    GameObject* hit = Instantiate(*levelSetup->cellAnimations[index], &parent, false);
    hit->transform().setPosition(piece->transform().position());
    if (Transform* first = parent.getChild(0)) hit->transform().setLocalScale(first->localScale());
    Destroy(hit, LevelSetup::kHitHideTime);
}

void ItemButton::applyHammer(GameObject* piece) {
    Piece* p = livePiece(piece);
    if (!p) return;
    int type = p->data.type;
    if (type >= kFrozen) {
        hitAnimation(p);
        // Broken at once: the ice is as good as gone.
        if (p->render) p->render->color.a = 0.05f;
        // Types from 106 up leave by this path: LevelSetup decides what the hit does, and this
        // method neither destroys the piece, blocks input nor asks for a refill.
        if (LevelSetup* levelSetup = LevelSetup::instance.get()) levelSetup->applyHit(p);
        return;
    }
    if (type >= kLayeredFirst && type <= kLayeredLast) hitAnimation(p);
    p->startDestruction();
    startRoutine(blockForRefill());
}

void ItemButton::applyRowLightning(GameObject* piece) {
    Piece* p = livePiece(piece);
    if (!p) return;
    std::vector<Piece*> line = rowLine(p->data.slot);
    // The routine outlives this call, so it gets its own list of Refs, which can be tested again
    // before each use.
    startRoutine(destroyLine(std::vector<Ref<Piece>>(line.begin(), line.end()), Ref<Piece>(p),
                             "BombEffect"));
}

void ItemButton::applyColumnBomb(GameObject* piece) {
    Piece* p = livePiece(piece);
    if (!p) return;
    std::vector<Piece*> line = columnLine(p->data.slot);
    startRoutine(destroyLine(std::vector<Ref<Piece>>(line.begin(), line.end()), Ref<Piece>(p),
                             "ThunderLine"));
}

Routine ItemButton::destroyLine(std::vector<Ref<Piece>> list, Ref<Piece> piece,
                                std::string effect) {
    block(true);
    requestRefill();
    // The gathered line leaves out the target, so it is added here; with an empty line it is still
    // destroyed.
    list.push_back(piece);
    // Special pieces beside the line take one hit per piece of the line
    // they border. Slots are read first: a hit may set off a run.
    std::vector<Ref<Piece>> hits;
    for (const Ref<Piece>& j : list) {
        if (!j) continue;
        int x = j->slotX(), y = j->slotY();
        const int nx[4] = {x + 1, x - 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k)
            if (Piece* n = pieceAt(nx[k], ny[k]); n && n->data.type >= piece::kSpecialBase)
                hits.emplace_back(n);
    }
    // Hits come before the line's own destructions. Both loops test livePiece again, because an
    // earlier hit may already have removed a piece.
    if (LevelSetup* levelSetup = LevelSetup::instance.get())
        for (const Ref<Piece>& n : hits)
            if (n && livePiece(n->gameObject())) levelSetup->hitSpecial(n.get());
    ScoreKeeper* fx = ScoreKeeper::instance.get();
    for (const Ref<Piece>& j : list) {
        if (!j || !livePiece(j->gameObject())) continue;
        Vec3 at = j->transform().position();
        j->startDestruction();
        // The effect string is a method name looked up on the score keeper, so the names passed by
        // the two line items must match it.
        if (fx) fx->callByName(effect, Arg(at));
    }
    co_await wait::seconds(kBlockTime);
    block(false);
}

// --- line gathering ---

std::vector<Piece*> ItemButton::lineLeft(Vec2 pos) {
    return side(pos, -1, 0);
}
std::vector<Piece*> ItemButton::lineRight(Vec2 pos) {
    return side(pos, 1, 0);
}
std::vector<Piece*> ItemButton::lineUp(Vec2 pos) {
    return side(pos, 0, 1);
}
std::vector<Piece*> ItemButton::lineDown(Vec2 pos) {
    return side(pos, 0, -1);
}

std::vector<Piece*> ItemButton::joinRuns(const std::vector<Piece*>& l1,
                                         const std::vector<Piece*>& l2) {
    // Reversing the first run gives one line from end to end: around x = 4, left {3, 2} and right
    // {5, 6} become 2, 3, 5, 6.
    std::vector<Piece*> out(l1.rbegin(), l1.rend());
    out.insert(out.end(), l2.begin(), l2.end());
    return out;
}

std::vector<Piece*> ItemButton::rowLine(Vec2 pos) {
    return joinedOrEmpty(lineLeft(pos), lineRight(pos));
}

std::vector<Piece*> ItemButton::columnLine(Vec2 pos) {
    // Up is towards larger y, so the column comes out from highest y to lowest, without the slot
    // itself.
    return joinedOrEmpty(lineUp(pos), lineDown(pos));
}

}  // namespace zs

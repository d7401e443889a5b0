/*
 * Handles an item button's saved count, its aiming by drag and the board effects it sets off.
 * OnPointerDown raises checkTarget, aimStep then keeps the target current, and the release applies
 * the effect matching itemObjType before one item is subtracted and saved. The hourglass type goes
 * through ClickRerush and Renewal, which share isUseShalou on the game controller as the player's
 * answer: 0 means waiting, 1 renews and another value declines. The destroying effects ask for a
 * refill and hold NoSelect active until a short wait is over. Targets are checked with livePiece
 * before an effect touches them, because the board can change between frames.
 */
#include "items/item_obj.h"

#include <charconv>

#include "board/cell_obj.h"
#include "board/grib_manager.h"
#include "board/jewel_obj.h"
#include "board/jewel_spawner.h"
#include "modes/new_level_manage.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/effect_spawner.h"
#include "play/game_controller.h"
#include "play/timer.h"

namespace zs {

namespace {

// These bounds steer JewelProcess0: 102 to 105 get an animation plus destruction, while 106 and
// above are handed to NewLevelManage. hitAnimation subtracts 102 to find its template, so type 104
// uses entry 2.
constexpr int kLayeredFirst = 102;
constexpr int kLayeredLast = 105;
constexpr int kFrozen = 106;
// Index of the renewal effect among the effect templates.
constexpr size_t kRenewalEffect = 15;
// How long the renewal effect stays after the board is renewed.
constexpr float kRenewalEffectLife = 2.5f;

// Gives nullptr when there is no spawner. PDestroyType1 passes neighbour slots unchecked, for
// example x = -1 beside the left edge, so the spawner has to accept indices off the board.
JewelObj* pieceAt(int x, int y) {
    JewelSpawner* sp = JewelSpawner::spawn.get();
    return sp ? sp->pieceAt(x, y) : nullptr;
}

int effectAt(int x, int y) {
    GribManager* g = GribManager::cell.get();
    return g ? g->effectAt(x, y) : 0;
}

// NoSelect is simply set, not counted, so with overlapping routines the first one to finish
// already switches it off.
void block(bool on) {
    GameController* gc = GameController::action.get();
    if (gc && gc->NoSelect) gc->NoSelect->setActive(on);
}

void requestRefill() {
    if (GameController* gc = GameController::action.get()) gc->dropjewel();
}

// One side of a line: from the slot next to (x, y) in direction (dx, dy)
// while the slots qualify.
std::vector<JewelObj*> side(Vec2 pos, int dx, int dy) {
    std::vector<JewelObj*> out;
    // The walk begins beside the given slot, never on it. Going up from y = 2 it looks at 3, 4 and
    // so on until the board ends or a slot does not qualify.
    int x = slotIndex(pos.x) + dx, y = slotIndex(pos.y) + dy;
    for (; onBoard(x, y); x += dx, y += dy) {
        JewelObj* p = pieceAt(x, y);
        // Breaking here, not skipping, is what makes a gap, a cell effect or a type above the star
        // shield everything behind it.
        if (!p || effectAt(x, y) != 0 || p->jewel.JewelType > piece::kStar) break;
        // The star is the level's way to the bottom row: lines pass it by.
        if (p->jewel.JewelType == piece::kStar) continue;
        out.push_back(p);
    }
    return out;
}

std::vector<JewelObj*> joinedOrEmpty(const std::vector<JewelObj*>& a,
                                     const std::vector<JewelObj*>& b) {
    if (a.empty() && b.empty()) return {};
    return ItemObj::ListPlus(a, b);
}

}  // namespace

JewelObj* livePiece(GameObject* obj) {
    if (!obj || obj->isDestroying()) return nullptr;
    JewelObj* p = obj->getComponent<JewelObj>();
    if (!p) return nullptr;
    // The object alone is not enough: the spawner must still hold this same piece at the slot the
    // piece reports. A piece already replaced or taken off the board therefore counts as gone.
    return pieceAt(p->slotX(), p->slotY()) == p ? p : nullptr;
}

// --- counts ---

std::string ItemObj::keyOf(ItemObjType type) {
    switch (type) {
        case huojian:
            // These strings are the preference keys under which counts are saved; changing one
            // would leave the stored count behind and start that item again at 5.
            return "huojian";
        case chuizi:
            return "chuizi";
        case hengxiang:
            return "hengxiang";
        case shuxiang:
            return "shuxiang";
        case shuaxing:
            return "shuaxing";
        default:
            return "";
    }
}

bool ItemObj::parseCount(const std::string& text, int& out) {
    int v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto r = std::from_chars(b, e, v);
    // All three tests are needed for a whole number: the text is not empty, the value fits an int,
    // and nothing is left over. "7" passes, while "7x" stops at the x and falls back to 5. A minus
    // sign is accepted here.
    if (text.empty() || r.ec != std::errc() || r.ptr != e) {
        out = kDefaultCount;
        return false;
    }
    out = v;
    return true;
}

void ItemObj::Start() {
    // Loading has to come first. CheckCount on the untouched count of 0 would store "0" and wipe
    // out the saved items.
    ItemsLoad();
    CheckCount();
}

void ItemObj::ItemsLoad() {
    std::string k = key();
    // A button of type NULL_ has no key, so its count and label stay as they are.
    if (k.empty()) return;
    PreferenceStore& prefs = PreferenceStore::current();
    // The first load stores the default, so the read below finds "5" for an item that was never
    // saved.
    if (!prefs.hasKey(k)) prefs.setString(k, std::to_string(kDefaultCount));
    std::string text = prefs.getString(k);
    if (!parseCount(text, count)) {
        // The unreadable text stays stored until the count really changes
        // (an item used or added), so nothing is lost by merely looking.
        if (loggedBadText_ != text)
            Log::info("Item count \"" + k + "\" is not a number (\"" + text + "\"); counted as " +
                      std::to_string(kDefaultCount));
        loggedBadText_ = text;
        // The label shows the number actually in use, here 5, while the store keeps the unreadable
        // text.
        text = std::to_string(count);
    }
    if (countText) countText->text = text;
}

// Switches both the picture's reaction to the pointer and the look of the first child, which is
// drawn at half alpha when the item is used up.
void ItemObj::setUsable(bool usable) {
    if (Image* img = gameObject()->getComponent<Image>()) img->raycastTarget = usable;
    if (Transform* first = transform().getChild(0))
        if (auto* group = first->gameObject()->getComponent<CanvasGroup>())
            group->alpha = usable ? 1.0f : 0.5f;
}

// Levels out an empty or negative count everywhere at once: a stored "-3" was loaded as -3 and
// becomes 0 in the field, the store and the label. For a positive count the label is not touched.
void ItemObj::CheckCount() {
    if (count <= 0) {
        if (!key().empty()) PreferenceStore::current().setString(key(), "0");
        count = 0;
        if (countText) countText->text = "0";
        setUsable(false);
    } else {
        setUsable(true);
    }
}

void ItemObj::ItemsSubSave() {
    count -= 1;
    // Runs between the subtraction and the save so that the number saved is already clamped; going
    // from 1 to 0 it also disables the button.
    CheckCount();
    if (!key().empty()) PreferenceStore::current().setString(key(), std::to_string(count));
}

// --- pointer ---

bool ItemObj::canTarget(ItemObjType type, const JewelObj* piece) {
    if (!piece || !piece->canTouch) return false;
    int t = piece->jewel.JewelType;
    switch (type) {
        case huojian:
        case hengxiang:
        case shuxiang:
            // The rocket and both line items stop short of the star, so the special pieces above
            // it cannot be their target.
            return t < piece::kStar;
        // The hammer reaches special pieces too; no item takes the star.
        case chuizi:
            return t <= 998 && t != piece::kStar;
        default:
            return false;
    }
}

void ItemObj::OnPointerDown() {
    // A used-up item takes no presses even if its picture still would.
    GameController* gc = GameController::action.get();
    // The play state is tested again on release, since the game may end during the drag.
    if (count <= 0 || (gc && gc->GameState != Timer::PLAYING)) return;
    checkTarget = true;
}

void ItemObj::Update() {
    if (checkTarget) aimStep();
}

void ItemObj::aimStep() {
    Camera* cam = Camera::main();
    Vec3 world = cam ? cam->screenToWorldPoint(Input::mousePosition()) : Vec3{};
    if (itemObjType != shuaxing && itemObjType != NULL_) {
        Collider2D* hit = cam ? Physics2D::overlapPoint({world.x, world.y}) : nullptr;
        JewelObj* p = hit ? hit->gameObject()->getComponent<JewelObj>() : nullptr;
        // Moving off the pieces clears the target, which lets the player cancel by releasing on an
        // empty spot.
        if (!p)
            target = nullptr;
        else if (canTarget(itemObjType, p) && livePiece(p->gameObject()))
            target = Ref<GameObject>(p->gameObject());
        // A piece the item cannot act on keeps the earlier target.
    }
    if (iconSub) {
        iconSub->setActive(itemObjType != shuaxing);
        if (itemObjType != shuaxing) iconSub->transform().setPosition({world.x, world.y, 0});
    }
    if (redTab) {
        if (target) {
            // The position is read on each aiming step, so the marker stays with a target that
            // moves; its own z is kept.
            Vec3 at = target->transform().position();
            redTab->transform().setPosition({at.x, at.y, redTab->transform().position().z});
            redTab->setActive(true);
        } else {
            redTab->setActive(false);
        }
    }
}

// Resets all four parts of the aim together. A leftover target could be used by a quick press and
// release with no aiming step between them.
void ItemObj::clearAim() {
    if (iconSub) iconSub->setActive(false);
    if (redTab) redTab->setActive(false);
    target = nullptr;
    checkTarget = false;
}

void ItemObj::OnPointerUp() {
    if (!checkTarget) return;
    // A game won or lost while the finger was down takes no item.
    GameController* gc = GameController::action.get();
    if (gc && gc->GameState != Timer::PLAYING) {
        clearAim();
        return;
    }
    GameObject* aimed = target.get();
    // The target may have gone since the last aiming step.
    if (aimed && !livePiece(aimed)) aimed = nullptr;
    // Only the offer is opened here; the count goes down in Renewal, and only if the board is
    // renewed.
    if (itemObjType == shuaxing) {
        ClickRerush(true);
    } else if (aimed) {
        switch (itemObjType) {
            case huojian:
                JewelProcess(aimed);
                break;
            case chuizi:
                JewelProcess0(aimed);
                break;
            case hengxiang:
                RulerCheckForHeng(aimed);
                break;
            case shuxiang:
                RulerCheckForShu(aimed);
                break;
            default:
                break;
        }
        if (itemObjType != NULL_) {
            // ItemsSubSave writes the new number and ItemsLoad reads it for the label, so they
            // must stay in this order: 3 items become "2" in the store, then on the button.
            ItemsSubSave();
            ItemsLoad();
        }
    }
    clearAim();
}

// Applies the effect directly, without the checks on play state, count and canTarget that the
// pointer release and its aiming make, and without subtracting an item.
void ItemObj::OnPointerUp(GameObject* piece) {
    switch (itemObjType) {
        case huojian:
            JewelProcess(piece);
            break;
        case chuizi:
            JewelProcess0(piece);
            break;
        case hengxiang:
            RulerCheckForHeng(piece);
            break;
        case shuxiang:
            RulerCheckForShu(piece);
            break;
        case shuaxing:
            ClickRerush(false);
            break;
        default:
            break;
    }
    clearAim();
}

// --- hourglass ---

void ItemObj::ClickRerush(bool useItem) {
    GameController* gc = GameController::action.get();
    if (!gc) return;
    if (useItem) {
        if (gc->ShalouUI) gc->ShalouUI->setActive(true);
    } else {
        if (gc->ShalouUI) gc->ShalouUI->setActive(false);
        // Setting the answer before the routine starts means its wait has nothing to wait for.
        gc->isUseShalou = 1;
    }
    gc->UseShalou();
    // A second release while the panel waits asks the same question again;
    // one answer renews once and uses at most one hourglass.
    if (renewing_) return;
    startRoutine(Renewal(useItem));
}

Routine ItemObj::Renewal(bool useItem) {
    // Each way out of this routine has to clear the flag again, or ClickRerush would never start
    // another renewal.
    renewing_ = true;
    co_await wait::until([] {
        GameController* gc = GameController::action.get();
        // A vanished controller also ends the wait, as no answer could arrive any more. The
        // pointer is then fetched anew and tested before its answer is read.
        return !gc || gc->isUseShalou != 0;
    });
    GameController* gc = GameController::action.get();
    if (!gc) {
        renewing_ = false;
        co_return;
    }
    if (gc->isUseShalou == 1) {
        if (gc->ShalouUI) gc->ShalouUI->setActive(false);
        if (useItem) {
            // Subtracting after the answer means that declining the offer costs no hourglass.
            ItemsSubSave();
            ItemsLoad();
        }
        Ref<GameObject> effect;
        EffectSpawner* fx = EffectSpawner::effect.get();
        if (fx && fx->EffectPrefabs.size() > kRenewalEffect && fx->EffectPrefabs[kRenewalEffect]) {
            GameObject* e = Instantiate(*fx->EffectPrefabs[kRenewalEffect],
                                        fx->parent ? &fx->parent->transform() : nullptr, false);
            // Over the middle of the board.
            Vec3 centre{};
            if (GribManager* g = GribManager::cell.get())
                if (CellObj* c = g->cellAt(3, 4)) centre = c->transform().position();
            e->transform().setPosition({centre.x, centre.y, e->transform().position().z});
            effect = Ref<GameObject>(e);
        }
        // Two pauses follow the answer: 0.4 s before pieces of type 98 or less are disabled, then
        // 1 s before the respawn. The spawner is looked up again after each, because it may be
        // gone by then.
        co_await wait::seconds(0.4f);
        if (JewelSpawner* sp = JewelSpawner::spawn.get())
            for (int x = 0; x < kBoardWidth; ++x)
                for (int y = 0; y < kBoardHeight; ++y)
                    if (JewelObj* p = sp->pieceAt(x, y); p && p->jewel.JewelType <= 98)
                        p->JewelDisable();
        co_await wait::seconds(1.0f);
        if (JewelSpawner* sp = JewelSpawner::spawn.get()) sp->startRoutine(sp->Respawn());
        // Back to 0 only now that the renewal is under way; a leftover 1 would answer the next
        // offer before the player could.
        if (GameController* g = GameController::action.get()) g->isUseShalou = 0;
        if (effect) Destroy(effect.get(), kRenewalEffectLife);
    } else {
        if (gc->ShalouUI) gc->ShalouUI->setActive(false);
        gc->isUseShalou = 0;
    }
    renewing_ = false;
}

// --- effects ---

void ItemObj::JewelProcess(GameObject* obj1) {
    JewelObj* p = livePiece(obj1);
    if (!p) return;
    // Read before Destroy, because the routine compares the other pieces with this type and sends
    // its effect from this position.
    int type = p->jewel.JewelType;
    Vec3 pos = p->transform().position();
    p->Destroy();
    startRoutine(PDestroyType(type, pos));
}

Routine ItemObj::PDestroyType(int type, Vec3 pos) {
    block(true);
    requestRefill();
    EffectSpawner* fx = EffectSpawner::effect.get();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            JewelObj* p = pieceAt(x, y);
            // Searches the whole board rather than a line, so matching pieces are taken wherever
            // they lie.
            if (!p || p->jewel.JewelType != type) continue;
            if (fx) fx->MGE(pos, p->transform().position());
            p->Destroy();
        }
    co_await wait::seconds(kBlockTime);
    block(false);
}

Routine ItemObj::PDestroyType() {
    block(true);
    requestRefill();
    co_await wait::seconds(kBlockTime);
    block(false);
}

void ItemObj::hitAnimation(JewelObj* piece) {
    NewLevelManage* nl = NewLevelManage::instance.get();
    GribManager* gm = GribManager::cell.get();
    if (!nl || !gm || !gm->GribParent) return;
    // The cast turns a negative difference into a very large index, which the size test below
    // rejects along with types that have no template.
    size_t index = static_cast<size_t>(piece->jewel.JewelType - kLayeredFirst);
    if (index >= nl->cellAnimations.size() || !nl->cellAnimations[index]) return;
    Transform& parent = gm->GribParent->transform();
    GameObject* hit = Instantiate(*nl->cellAnimations[index], &parent, false);
    hit->transform().setPosition(piece->transform().position());
    if (Transform* first = parent.getChild(0)) hit->transform().setLocalScale(first->localScale());
    Destroy(hit, NewLevelManage::kHitHideTime);
}

void ItemObj::JewelProcess0(GameObject* obj1) {
    JewelObj* p = livePiece(obj1);
    if (!p) return;
    int type = p->jewel.JewelType;
    if (type >= kFrozen) {
        hitAnimation(p);
        // Broken at once: the ice is as good as gone.
        if (p->render) p->render->color.a = 0.05f;
        // From type 106 up the outcome of the hit is left to NewLevelManage; the return skips the
        // Destroy and the refill routine below.
        if (NewLevelManage* nl = NewLevelManage::instance.get()) nl->WitchCellCondition(p);
        return;
    }
    if (type >= kLayeredFirst && type <= kLayeredLast) hitAnimation(p);
    p->Destroy();
    startRoutine(PDestroyType());
}

void ItemObj::RulerCheckForHeng(GameObject* obj1) {
    JewelObj* p = livePiece(obj1);
    if (!p) return;
    std::vector<JewelObj*> line = GetRow(p->jewel.JewelPosition);
    // The line is passed as Refs by value, because the routine goes on after this method and its
    // local vector have ended.
    startRoutine(PDestroyType1(std::vector<Ref<JewelObj>>(line.begin(), line.end()),
                               Ref<JewelObj>(p), "BombEffect"));
}

void ItemObj::RulerCheckForShu(GameObject* obj1) {
    JewelObj* p = livePiece(obj1);
    if (!p) return;
    std::vector<JewelObj*> line = GetCollumn(p->jewel.JewelPosition);
    startRoutine(PDestroyType1(std::vector<Ref<JewelObj>>(line.begin(), line.end()),
                               Ref<JewelObj>(p), "ThunderLine"));
}

Routine ItemObj::PDestroyType1(std::vector<Ref<JewelObj>> list, Ref<JewelObj> piece,
                               std::string effect) {
    block(true);
    requestRefill();
    // GetRow and GetCollumn leave the target out, so it joins the list here and is destroyed last.
    list.push_back(piece);
    // Special pieces beside the line take one hit per piece of the line
    // they border. Slots are read first: a hit may set off a run.
    std::vector<Ref<JewelObj>> hits;
    for (const Ref<JewelObj>& j : list) {
        if (!j) continue;
        int x = j->slotX(), y = j->slotY();
        const int nx[4] = {x + 1, x - 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k)
            if (JewelObj* n = pieceAt(nx[k], ny[k]); n && n->jewel.JewelType >= piece::kSpecialBase)
                hits.emplace_back(n);
    }
    // Neighbours are hit before the line itself goes. Each is checked again first, as one hit may
    // remove a piece that is waiting for its own.
    if (NewLevelManage* nl = NewLevelManage::instance.get())
        for (const Ref<JewelObj>& n : hits)
            if (n && livePiece(n->gameObject())) nl->ReplaceJewel(n.get());
    EffectSpawner* fx = EffectSpawner::effect.get();
    for (const Ref<JewelObj>& j : list) {
        if (!j || !livePiece(j->gameObject())) continue;
        // The position is taken before Destroy and passed to the effect, which is called by name
        // on the spawner.
        Vec3 at = j->transform().position();
        j->Destroy();
        if (fx) fx->callByName(effect, Arg(at));
    }
    co_await wait::seconds(kBlockTime);
    block(false);
}

// --- line gathering ---

std::vector<JewelObj*> ItemObj::GetLeft(Vec2 pos) {
    return side(pos, -1, 0);
}
std::vector<JewelObj*> ItemObj::GetRight(Vec2 pos) {
    return side(pos, 1, 0);
}
std::vector<JewelObj*> ItemObj::GetTop(Vec2 pos) {
    return side(pos, 0, 1);
}
std::vector<JewelObj*> ItemObj::GetBot(Vec2 pos) {
    return side(pos, 0, -1);
}

std::vector<JewelObj*> ItemObj::ListPlus(const std::vector<JewelObj*>& l1,
                                         const std::vector<JewelObj*>& l2) {
    // The first run is nearest first, so it is turned round to make the joined list run in one
    // direction: {1, 0} and {3, 4} around slot 2 give 0, 1, 3, 4.
    std::vector<JewelObj*> out(l1.rbegin(), l1.rend());
    out.insert(out.end(), l2.begin(), l2.end());
    return out;
}

std::vector<JewelObj*> ItemObj::GetRow(Vec2 pos) {
    return joinedOrEmpty(GetLeft(pos), GetRight(pos));
}

std::vector<JewelObj*> ItemObj::GetCollumn(Vec2 pos) {
    // With GetTop first, the list starts at the largest y and ends at the smallest.
    return joinedOrEmpty(GetTop(pos), GetBot(pos));
}

}  // namespace zs

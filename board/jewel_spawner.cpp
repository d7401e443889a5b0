/*
 * Fills the board with pieces and keeps two parallel grids, one of the piece objects and one of
 * their JewelObj behaviours, through which slots are looked up. A first fill resets the grids and
 * makes the pieces, while a rebuild removes the ordinary pieces and fills the gaps around the ones
 * that stay. Both then test the board for a move and redraw types in place, with filled_ carrying
 * the newly made pieces from the fill to the redraws. Refill, power and star pieces enter the same
 * grids by separate paths that skip the run and move checks.
 */
#include "board/jewel_spawner.h"

#include "board/grib_manager.h"
#include "board/jewel_obj.h"
#include "modes/player_info.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/random.h"
#include "play/effect_spawner.h"
#include "play/game_controller.h"
#include "play/supporter.h"
#include "play/timer.h"
#include "tutorial/guidance.h"

namespace zs {

namespace {

Transform* parentOf(const Ref<GameObject>& parent) {
    return parent ? &parent->transform() : nullptr;
}

GameObject* firstChild(GameObject* obj) {
    if (!obj || obj->transform().childCount() == 0) return nullptr;
    return obj->transform().getChild(0)->gameObject();
}

// Without a Supporter the board counts as playable, so the fill loops end at their first test
// instead of using up their attempts.
bool boardHasMove() {
    Supporter* s = Supporter::sp.get();
    return s ? s->isNoMoreMove() : true;
}

}  // namespace

void JewelSpawner::Awake() {
    spawn = this;
    for (auto& list : prespawnlist) list.clear();
    curJewelList.clear();
}

int JewelSpawner::drawType() {
    if (PLayerInfo::MODE == 1) {
        GameController* gc = GameController::action.get();
        // In mode 1 the draw is limited to the types in ConditionsList, so a type listed twice
        // comes up twice as often. An empty list or a missing controller falls through to the full
        // animal range.
        if (gc && !gc->ConditionsList.empty()) {
            int n = static_cast<int>(gc->ConditionsList.size());
            return gc->ConditionsList[Random::range(0, n)];
        }
    }
    return Random::range(0, piece::kAnimalCount);
}

SpriteRef JewelSpawner::jewelSprite(int type) const {
    if (type < 0 || type >= static_cast<int>(JewelSprite.size())) return nullptr;
    return JewelSprite[type];
}

JewelObj* JewelSpawner::pieceAt(int x, int y) const {
    if (!onBoard(x, y)) return nullptr;
    JewelObj* p = JewelGribScript[x][y].get();
    // An object can still be referenced while its destruction is pending. Treating it as an empty
    // slot lets new pieces be made there at once and keeps dying pieces out of the run checks.
    if (!p || p->gameObject()->isDestroying()) return nullptr;
    return p;
}

// Overwrites whatever the slot held without destroying it, so removing an earlier occupant is up
// to the caller. A null piece empties both grids.
void JewelSpawner::registerPiece(int x, int y, JewelObj* piece) {
    if (!onBoard(x, y)) return;
    JewelGrib[x][y] = piece ? piece->gameObject() : nullptr;
    JewelGribScript[x][y] = piece;
}

void JewelSpawner::clearSlot(int x, int y) {
    if (!onBoard(x, y)) return;
    JewelGrib[x][y] = nullptr;
    JewelGribScript[x][y] = nullptr;
}

bool JewelSpawner::isOrdinary(const JewelObj* p) const {
    if (!p || p->gameObject()->isDestroying()) return false;
    GameController* gc = GameController::action.get();
    // The star is recognised by identity, not by its type, because SpawnStar sets no type on it.
    if (gc && gc->JewelStar.get() == p) return false;
    return p->jewel.JewelType < piece::kSpecialBase;
}

int JewelSpawner::topmostLock(int x) {
    GribManager* gm = GribManager::cell.get();
    if (!gm) return 0;
    // Searches from the top row down, so the first hit is the highest lock. The fills start at the
    // returned row: with locks in rows 2 and 4 they begin at row 4 and leave rows 0 to 3 empty. A
    // result of 0 serves both for no lock and for a lock in row 0, as the fill starts at the
    // bottom either way.
    for (int y = kBoardHeight - 1; y >= 0; --y)
        if (gm->effectAt(x, y) == effect::kLock) return y;
    return 0;
}

void JewelSpawner::setupPiece(GameObject* obj, int x, int y, int type) {
    auto* piece = obj->getComponent<JewelObj>();
    if (!piece) piece = obj->addComponent<JewelObj>();
    registerPiece(x, y, piece);
    if (piece->render) piece->render->sprite = jewelSprite(type);
    piece->jewel.JewelPosition = Vec2(x, y);
    piece->jewel.JewelType = type;
}

void JewelSpawner::fillOnce(const MapGrid& map) {
    // This drops the references but destroys no objects; RemakeGrib is the method that removes
    // pieces from the scene.
    JewelGrib = {};
    JewelGribScript = {};
    filled_.clear();
    // Going column by column and upwards within a column is what randomjewel relies on: the left
    // and lower neighbours of a slot already have their types when it is drawn.
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = topmostLock(x); y < kBoardHeight; ++y)
            if (map[x][y] >= 1) RJewelInstantiate(x, y);
}

void JewelSpawner::redrawFilled() {
    for (auto& ref : filled_) {
        JewelObj* p = ref.get();
        if (!p) continue;
        int x = p->slotX(), y = p->slotY();
        // randomjewel reads the slots to the left and below, which were
        // redrawn before this one.
        int t = randomjewel(x, y);
        p->jewel.JewelType = t;
        if (p->render) p->render->sprite = jewelSprite(t);
    }
}

void JewelSpawner::JewelMapCreate(const MapGrid& Map) {
    // Each attempt draws the whole fill again (the objects of the first
    // attempt are kept, as no attempt is ever shown); a shape that allows no
    // move keeps its last fill so that play can go on.
    fillOnce(Map);
    // The count starts at 1 because the fill above is the first attempt. If the third test finds a
    // move, two redraws were made and the count is 3; at the limit of 1000 there have been 999
    // redraws.
    for (lastFillAttempts_ = 1;; ++lastFillAttempts_) {
        if (boardHasMove()) return;
        if (lastFillAttempts_ >= kMaxFillAttempts) break;
        redrawFilled();
    }
    Log::info("Board fill: no move after " + std::to_string(kMaxFillAttempts) +
              " attempts; keeping the last board");
}

GameObject* JewelSpawner::RJewelInstantiate(int x, int y) {
    if (!JewelObject || !onBoard(x, y)) return nullptr;
    GameObject* obj = Instantiate(*JewelObject, parentOf(JewelParent), false);
    obj->transform().setLocalPosition(Vec3(x, y, 0));
    // The visual starts at zero width and height, so the piece is not seen while its type may
    // still be redrawn.
    if (GameObject* visual = firstChild(obj)) visual->transform().setLocalScale({0, 0, 1});
    // The piece is registered before its type is drawn; the draw only looks
    // at the slots to the left and below.
    auto* piece = obj->getComponent<JewelObj>();
    if (!piece) piece = obj->addComponent<JewelObj>();
    registerPiece(x, y, piece);
    setupPiece(obj, x, y, randomjewel(x, y));
    filled_.push_back(piece);
    // While a tutorial runs only the pieces it points at can be touched.
    piece->canTouch = !Guidance::running();
    return obj;
}

int JewelSpawner::randomjewel(int x, int y) {
    auto is = [this](int px, int py, int t) {
        JewelObj* p = pieceAt(px, py);
        return p && p->jewel.JewelType == t;
    };
    // Looking only left and below is enough during a fill, since the slots to the right and above
    // are drawn later and check back against this one. With types 3 and 3 at x - 1 and x - 2, a
    // draw of 3 is rejected and another is made.
    for (int draw = 0; draw < kMaxTypeDraws; ++draw) {
        int t = drawType();
        if (x >= 2 && is(x - 1, y, t) && is(x - 2, y, t)) continue;
        if (y >= 2 && is(x, y - 1, t) && is(x, y - 2, t)) continue;
        return t;
    }
    // Reached when each draw would complete a run, for example when ConditionsList holds a single
    // type and two of it lie to the left. Type 0 is returned without a check against the
    // neighbours.
    return 0;
}

GameObject* JewelSpawner::JewelInstantiate(int x, int y) {
    if (!JewelObject || !onBoard(x, y)) return nullptr;
    GameObject* obj = Instantiate(*JewelObject, parentOf(JewelParent), false);
    Vec3 p = obj->transform().localPosition();
    // The slot is added to the position the template brings along, whereas RJewelInstantiate
    // replaces that position.
    obj->transform().setLocalPosition(Vec3(p.x + x, p.y + y, 0));
    // A refill uses a plain draw, so unlike the board fill it may complete a run on arrival. The
    // piece is not added to filled_ either, so redrawFilled leaves it alone.
    setupPiece(obj, x, y, drawType());
    // Refilled pieces stay out of reach while a tutorial points at others.
    if (auto* piece = obj->getComponent<JewelObj>()) piece->canTouch = !Guidance::running();
    return obj;
}

void JewelSpawner::RemakeGrib() {
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            if (!JewelGrib[x][y]) continue;
            JewelObj* p = pieceAt(x, y);
            // The star and the special types stay on the board through a rebuild, and
            // fillEmptySlots then works around them.
            if (!isOrdinary(p)) continue;
            zs::Destroy(JewelGrib[x][y].get());
            JewelGribScript[x][y] = nullptr;
        }
    for (auto& list : prespawnlist) {
        for (auto& o : list)
            if (o) zs::Destroy(o.get());
        list.clear();
    }
}

void JewelSpawner::fillEmptySlots() {
    GribManager* gm = GribManager::cell.get();
    if (!gm) return;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = topmostLock(x); y < kBoardHeight; ++y)
            if (gm->Map[x][y] >= 1 && !pieceAt(x, y)) RJewelInstantiate(x, y);
}

Routine JewelSpawner::Respawn() {
    RemakeGrib();
    // Cleared before filling so that a redraw touches just the pieces made by this rebuild and not
    // the special ones that were kept.
    filled_.clear();
    fillEmptySlots();
    for (lastFillAttempts_ = 1;; ++lastFillAttempts_) {
        if (boardHasMove()) break;
        if (lastFillAttempts_ >= kMaxFillAttempts) {
            Log::info("Board rebuild: no move after " + std::to_string(kMaxFillAttempts) +
                      " attempts; keeping the last board");
            break;
        }
        redrawFilled();
    }
    // Nothing above waits, so the removal, the fill and the redraws run in one go, and the pieces
    // are enabled only once their types are final.
    EnableAllJewel();
    co_await wait::seconds(0.75f);
    if (Timer* t = Timer::timer.get()) {
        if (t->NoSelect) t->NoSelect->setActive(false);
        if (t->Nomove) t->Nomove->setActive(false);
    }
}

void JewelSpawner::EnableAllJewel() {
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (JewelObj* p = pieceAt(x, y); isOrdinary(p)) p->JewelEnable();
}

void JewelSpawner::GetAllJewel() {
    curJewelList.clear();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (JewelObj* p = pieceAt(x, y); isOrdinary(p)) curJewelList.push_back(p->gameObject());
}

GameObject* JewelSpawner::SpawnJewelPower(int type, int power, Vec3 pos) {
    int x = slotIndex(pos.x), y = slotIndex(pos.y);
    if (!onBoard(x, y)) {
        Log::info("Power piece outside the board at " + std::to_string(x) + "," +
                  std::to_string(y) + "; not made");
        return nullptr;
    }
    // The old occupant goes first, because registerPiece below would overwrite the last grid
    // reference to it.
    if (JewelGrib[x][y]) zs::Destroy(JewelGrib[x][y].get());
    const Ref<GameObject>& tmpl = type == piece::kMagic ? JewelColor : JewelObject;
    if (!tmpl) return nullptr;
    GameObject* obj = Instantiate(*tmpl, parentOf(JewelParent), false);
    auto* piece = obj->getComponent<JewelObj>();
    if (!piece) piece = obj->addComponent<JewelObj>();
    if (piece->render) piece->render->enabled = true;
    obj->transform().setLocalPosition(Vec3(x, y, pos.z));
    registerPiece(x, y, piece);
    // A magic piece keeps the look of its own template, since its type is not an index into
    // JewelSprite.
    if (type != piece::kMagic && piece->render) piece->render->sprite = jewelSprite(type);
    piece->jewel.JewelPosition = Vec2(x, y);
    piece->jewel.JewelType = type;
    piece->jewel.JewelPower = power;
    if (auto* c = obj->getComponent<Collider2D>()) c->enabled = false;
    if (power == GameController::BOOM)
        if (EffectSpawner* fx = EffectSpawner::effect.get()) fx->Enchant(firstChild(obj));
    return obj;
}

void JewelSpawner::SpawnStar(Vec2 pos) {
    int x = slotIndex(pos.x), y = slotIndex(pos.y);
    if (!onBoard(x, y) || !Star) return;
    if (pieceAt(x, y) && JewelGrib[x][y]) zs::Destroy(JewelGrib[x][y].get());
    GameObject* obj = Instantiate(*Star, parentOf(JewelParent), false);
    obj->name = "JewelStar";
    obj->transform().setLocalPosition(Vec3(pos.x, pos.y, 0));
    if (GameObject* visual = firstChild(obj)) visual->setActive(false);
    auto* piece = obj->getComponent<JewelObj>();
    if (!piece) piece = obj->addComponent<JewelObj>();
    piece->jewel.JewelPosition = pos;
    registerPiece(x, y, piece);
    // isOrdinary compares against this reference, which keeps the star out of RemakeGrib,
    // EnableAllJewel and GetAllJewel.
    if (GameController* gc = GameController::action.get()) gc->JewelStar = piece;
    if (StarEffect) StarEffect->setActive(true);
}

}  // namespace zs

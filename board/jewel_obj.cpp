/*
 * Runs a single piece: it finds matches, falls, plays its clips and takes itself off the board.
 * RuleChecker collects the matching pieces with getList and hands the best list to GameController.
 * Destroy and ReGroup first free the slot in JewelSpawner's grid, then leave the timed rest to the
 * destruction routine. The recorded position in jewel and the spawner's grid must name the same
 * slot, since scans and falls rely on both.
 */
#include "board/jewel_obj.h"

#include "board/cell_obj.h"
#include "board/grib_manager.h"
#include "board/jewel_spawner.h"
#include "board/piece_clips.h"
#include "board/ulti.h"
#include "modes/jingdian_mode.h"
#include "modes/new_level_manage.h"
#include "modes/player_info.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets.h"
#include "play/effect_spawner.h"
#include "play/game_controller.h"
#include "play/spawn_controller.h"
#include "play/supporter.h"
#include "presentation/jewel_die_effect.h"

namespace zs {

namespace {

constexpr int kPlaying = 0;

// A missing controller counts as playing, so clips such as bounce still run without one.
int gameState() {
    GameController* gc = GameController::action.get();
    return gc ? gc->GameState : kPlaying;
}

bool noMoveShown() {
    Supporter* s = Supporter::sp.get();
    return s && s->isNomove;
}

}  // namespace

void JewelObj::Awake() {
    canTouch = true;
}

void JewelObj::FixedUpdate() {
    if (!render) return;
    // In mode 1, types from 103 up are drawn beneath the other pieces. Setting it on every step
    // picks up a later change of type.
    render->sortingOrder = (PLayerInfo::MODE == 1 && jewel.JewelType >= 103) ? 1 : 2;
}

GameObject* JewelObj::visual() const {
    if (transform().childCount() == 0) return nullptr;
    return transform().getChild(0)->gameObject();
}

bool JewelObj::hasPowerMarker() const {
    GameObject* v = visual();
    // The marker is known only by the visual having exactly one child, so a second child there
    // would hide it from this test.
    return v && v->transform().childCount() == 1;
}

void JewelObj::playVisualClip(const char* name) {
    // The renderer's object is preferred; the first child serves when no renderer is set.
    playClip(render ? render->gameObject() : visual(), name);
}

// --- life cycle ---

void JewelObj::Destroy() {
    int x = slotX(), y = slotY();
    // The slot is freed at once, not after the delay, so matches and falls no longer count this
    // piece. The routine gets the old coordinates as arguments.
    RemoveFromList(x, y);
    startRoutine(destruction(x, y));
}

void JewelObj::RemoveFromList(int x, int y) {
    if (JewelSpawner* sp = JewelSpawner::spawn.get()) sp->clearSlot(x, y);
    // With the collider off, the dying piece can no longer be hit while its routine runs.
    if (auto* c = gameObject()->getComponent<Collider2D>()) c->enabled = false;
}

Routine JewelObj::destruction(int x, int y) {
    // The cell under the piece is handled before the delay, the piece's own power and effects
    // after it. The waits for the end of frame spread scoring, combo and goal handling over
    // separate frames.
    if (GribManager* gm = GribManager::cell.get())
        if (CellObj* c = gm->cellAt(x, y)) c->CelltypeProcess();
    if (GameController* gc = GameController::action.get()) gc->CellRemoveEffect(x, y);
    co_await wait::seconds(DELAY);

    if (jewel.JewelPower == GameController::TIME)
        if (GameController* gc = GameController::action.get()) gc->PBonusTime();
    // The boom uses the slot passed in for the board and the current position for the visible
    // effect; these differ when ReGroup is moving the piece.
    if (hasPowerMarker()) {
        if (GameController* gc = GameController::action.get()) gc->PBoom(x, y);
        if (EffectSpawner* fx = EffectSpawner::effect.get()) fx->boom(transform().position());
    }
    if (GameController* gc = GameController::action.get())
        if (gc->drop) gc->drop->DELAY = GameController::DROP_DELAY;
    JewelCrash();
    co_await wait::endOfFrame();

    if (EffectSpawner* fx = EffectSpawner::effect.get())
        fx->ScoreInc(transform().position(), gameObject(), isNeo);
    co_await wait::endOfFrame();

    if (EffectSpawner* fx = EffectSpawner::effect.get()) fx->ContinueCombo();
    co_await wait::endOfFrame();

    if (Supporter* s = Supporter::sp.get()) s->RefreshTime();
    if (PLayerInfo::MODE == 1) {
        if (NewLevelManage* nl = NewLevelManage::instance.get()) nl->offerToGoals(this);
    } else {
        // Classic mode: the round's bonus animal and a running combo start
        // the piece towards their counters; its removal below cuts the
        // flight short.
        JingdianMode* jd = JingdianMode::Jingdian.get();
        if (jd && jd->AdditionAnimal(gameObject())) {
            flyAway(jd->AdditionAniTF ? jd->AdditionAniTF->transform().position()
                                      : transform().position());
            co_await wait::endOfFrame();
        }
        EffectSpawner* fx = EffectSpawner::effect.get();
        if (fx && fx->isCombo) {
            flyAway(fx->AddScoreText ? fx->AddScoreText->transform().position()
                                     : transform().position());
            co_await wait::endOfFrame();
        }
    }
    // Has to run before the removal below, because the copy takes its parent, position, scale and
    // sprite from this piece.
    if (targetCondition) showDieEffect();
    // The qualifier is needed: inside the class a plain Destroy would find the member, which takes
    // no argument.
    zs::Destroy(gameObject());
}

// Moves and shrinks over one second and schedules the removal for the same moment.
void JewelObj::flyAway(Vec3 target) {
    Tween::move(gameObject(), target, 1.0f);
    Tween::scale(gameObject(), transform().localScale() * 0.5f, 1.0f);
    zs::Destroy(gameObject(), 1.0f);
}

void JewelObj::showDieEffect() {
    NewLevelManage* nl = NewLevelManage::instance.get();
    if (!nl || !nl->jewelDieEffect || !targetCondition) return;
    Transform* parent = transform().parent();
    GameObject* copy = Instantiate(*nl->jewelDieEffect, parent, false);
    copy->setActive(true);
    copy->transform().setPosition(transform().position());
    GameObject* v = visual();
    if (v) copy->transform().setLocalScale(v->transform().localScale());
    auto* face = copy->getComponent<SpriteRenderer>();
    if (face && render) face->sprite = render->sprite;
    Vec3 target = targetCondition->transform().position();
    // A copy with this behaviour only needs the target; returning here keeps the tweens below from
    // moving it as well.
    if (auto* fly = copy->getComponent<JewelDieEffect>()) {
        fly->target = target;
        return;
    }
    // A template without the fly-away behaviour still flies the same way.
    Tween::move(copy, target, 1.0f);
    Tween::scale(copy, copy->transform().localScale() * 0.4f, 1.0f);
    // The copy stays half a second after its one-second tweens have finished.
    zs::Destroy(copy, 1.5f);
}

void JewelObj::ReGroup(Vec2 pos) {
    startRoutine(regroupRoutine(pos));
}

Routine JewelObj::regroupRoutine(Vec2 pos) {
    int x = slotX(), y = slotY();
    // The slot is freed before the wait, so the grid shows it empty while the piece still stands
    // there.
    RemoveFromList(x, y);
    co_await wait::seconds(0.185f);
    // The slide takes 0.2 seconds and runs beside destruction, which is given the original slot
    // and not pos. The cell that is hit is therefore the one the piece left.
    Ulti::MoveTo(gameObject(), pos, 0.2f);
    startRoutine(destruction(x, y));
}

void JewelObj::JewelCrash() {
    EffectSpawner* fx = EffectSpawner::effect.get();
    int x = slotX(), y = slotY();
    if (!fx || !onBoard(x, y)) return;
    GameObject* flash = fx->JewelCrashArray[x][y].get();
    if (!flash) return;
    Vec3 p = transform().position();
    flash->transform().setPosition({p.x, p.y, -0.2f});
    // Turning it off first makes the next call a real activation, even if the flash is still on
    // from an earlier crash in this slot.
    flash->setActive(false);
    flash->setActive(true);
}

void JewelObj::getNewPosition() {
    // Types above the star stay where they are.
    if (jewel.JewelType > piece::kStar) return;
    JewelSpawner* sp = JewelSpawner::spawn.get();
    GribManager* gm = GribManager::cell.get();
    if (!sp || !gm) return;
    int x = slotX(), y0 = slotY();
    if (!onBoard(x, y0)) return;
    int newY = y0;
    // Finds the lowest empty cell above the first lock. From y 5 with 4 empty, 3 a hole, 2 empty
    // and 1 locked, newY ends as 2. Occupied slots do not stop the search, so pieces lower in the
    // column should be settled first, or this one passes them.
    for (int y = y0 - 1; y >= 0; --y) {
        if (gm->mapAt(x, y) <= 0) continue;
        if (gm->effectAt(x, y) == effect::kLock) break;
        if (!sp->pieceAt(x, y)) newY = y;
    }
    // Clearing comes before registering; the other way round, a piece that stays put would wipe
    // its own entry.
    sp->clearSlot(x, y0);
    jewel.JewelPosition = Vec2(x, newY);
    sp->registerPiece(x, newY, this);
    Transform* parent = transform().parent();
    // Record and grid are up to date by now, so leaving here skips only the drop animation.
    if (newY == y0 || (parent && !parent->gameObject()->activeInHierarchy())) return;
    startRoutine(Ulti::IEDrop(gameObject(), jewel.JewelPosition, GameController::DROP_SPEED));
}

void JewelObj::SetBackAnimation(GameObject* Obj) {
    if (noMoveShown() || !Obj) return;
    auto* other = Obj->getComponent<JewelObj>();
    if (!other) return;
    float px = jewel.JewelPosition.x, py = jewel.JewelPosition.y;
    float qx = other->jewel.JewelPosition.x, qy = other->jewel.JewelPosition.y;
    // The clip is chosen by the side the other piece is on: from 2,3 towards 3,3 it is
    // MoveBack_Right, towards 2,4 MoveBack_Up. Equal x decides for the vertical pair.
    const char* clip = nullptr;
    if (px == qx)
        clip = py < qy ? "MoveBack_Up" : "MoveBack_Down";
    else
        clip = px < qx ? "MoveBack_Right" : "MoveBack_Left";
    playClip(visual(), clip);
}

void JewelObj::Bounce() {
    if (gameState() != kPlaying || noMoveShown()) return;
    playVisualClip("bounce");
}

void JewelObj::JewelDisable() {
    playVisualClip("Disable");
}

void JewelObj::JewelEnable() {
    // The appear clip brings the visual from scale 0 to its normal size; a
    // piece without it is shown at once.
    GameObject* holder = render ? render->gameObject() : visual();
    if (!playClip(holder, "Enable") && holder) holder->transform().setLocalScale({1, 1, 1});
}

void JewelObj::JewelSuggesttion() {
    playVisualClip("Suggesttion");
}

void JewelObj::JewelStopSuggesttion() {
    GameObject* holder = render ? render->gameObject() : visual();
    if (!holder) return;
    auto* p = holder->getComponent<Animation>();
    // Other clips on the same object are left running; only the hint is stopped.
    if (!p || !p->isPlaying("Suggesttion")) return;
    p->stop();
    p->setEnabled(false);
    // A hint stopped half way can leave the visual tilted, so the rotation is put back.
    if (GameObject* v = visual()) v->transform().setLocalRotation(0);
}

// --- match finder ---

std::vector<JewelObj*> JewelObj::scan(Vec2 Pos, int type, int dx, int dy) const {
    std::vector<JewelObj*> out;
    JewelSpawner* sp = JewelSpawner::spawn.get();
    GribManager* gm = GribManager::cell.get();
    if (!sp) return out;
    // The walk begins one step beside Pos, so the slot at Pos is never part of the result.
    int x = slotIndex(Pos.x) + dx, y = slotIndex(Pos.y) + dy;
    int own = dx != 0 ? slotX() : slotY();
    for (; onBoard(x, y); x += dx, y += dy) {
        // Stops at this piece's own column or row, so that it does not count itself when Pos is a
        // neighbouring slot. A piece at 2,4 tried at 3,4 ends its leftward walk at x 2.
        if ((dx != 0 ? x : y) == own) break;
        JewelObj* p = sp->pieceAt(x, y);
        if (!p || p->jewel.JewelType != type) break;
        // A cell with any effect breaks the line, even when the piece on it has the right type.
        if (gm && gm->effectAt(x, y) != 0) break;
        out.push_back(p);
    }
    return out;
}

std::vector<JewelObj*> JewelObj::GetLeft(Vec2 Pos, int type) const {
    return scan(Pos, type, -1, 0);
}
std::vector<JewelObj*> JewelObj::GetRight(Vec2 Pos, int type) const {
    return scan(Pos, type, 1, 0);
}
std::vector<JewelObj*> JewelObj::GetTop(Vec2 Pos, int type) const {
    return scan(Pos, type, 0, 1);
}
std::vector<JewelObj*> JewelObj::GetBot(Vec2 Pos, int type) const {
    return scan(Pos, type, 0, -1);
}

std::vector<JewelObj*> JewelObj::GetRow(Vec2 Pos, int type, JewelObj* bonus) const {
    auto l = GetLeft(Pos, type), r = GetRight(Pos, type);
    // Two neighbours are needed because the piece at Pos is the third. They may lie on both sides,
    // so one left and one right is enough.
    if (l.size() + r.size() < 2) return {};
    return Ulti::ListPlus(l, r, bonus);
}

std::vector<JewelObj*> JewelObj::GetCollumn(Vec2 Pos, int type, JewelObj* bonus) const {
    auto t = GetTop(Pos, type), b = GetBot(Pos, type);
    if (t.size() + b.size() < 2) return {};
    return Ulti::ListPlus(t, b, bonus);
}

std::vector<JewelObj*> JewelObj::getList() {
    Vec2 pos = jewel.JewelPosition;
    int t = jewel.JewelType;
    // Row and column are judged apart: one neighbour to the left and one above make no match, as
    // each line falls short of two.
    return Ulti::ListPlus(GetRow(pos, t), GetCollumn(pos, t), this);
}

int JewelObj::getListcount() {
    return static_cast<int>(getList().size());
}

void JewelObj::RuleChecker() {
    // A star is never matched; it asks for the win check instead.
    if (jewel.JewelType == piece::kStar) {
        if (GameController* gc = GameController::action.get()) gc->WinChecker();
        return;
    }
    auto list = getList();
    if (list.size() >= 3) {
        listProcess(list);
        // Set after the list is processed, so pickCrossing still weighs this piece by its own
        // matches the first time.
        Checked = true;
    }
}

// Picks the piece with the largest match of its own. In an L of two lines the corner sees both
// while the others see one, so the corner wins. On a tie the earlier entry stays, since only a
// larger count replaces it.
JewelObj* JewelObj::pickCrossing(const std::vector<JewelObj*>& list) {
    JewelObj* best = nullptr;
    int bestCount = -1;
    for (JewelObj* e : list) {
        if (!e) continue;
        // A piece already checked is not scanned again and weighs as much as the whole list.
        int count = e->Checked ? static_cast<int>(list.size()) : e->getListcount();
        if (count > bestCount) {
            bestCount = count;
            best = e;
        }
    }
    return best;
}

void JewelObj::listProcess(const std::vector<JewelObj*>& list) {
    JewelObj* best = pickCrossing(list);
    if (!best) return;
    if (GameController* gc = GameController::action.get())
        gc->JewelProcess(best->getList(), gameObject());
}

}  // namespace zs

/*
 * Sets up the play scene for its mode, then handles hits on special pieces, the win check and the
 * item showcase. SetJewelType turns cell codes 2 to 6 into piece types 102 to 106. ReplaceJewel
 * takes a hit, plays its animation and has WitchCellCondition remove a layer or thin the ice,
 * until restoreJewel leaves a plain animal that may complete a run. FindCellCondition has to run
 * before the hits, or the layered and frozen goals have no slot to count in. Delayed steps run
 * through invoke or as routines.
 */
#include "modes/new_level_manage.h"

#include <charconv>
#include <string>

#include "board/cell_obj.h"
#include "board/grib_manager.h"
#include "board/jewel_obj.h"
#include "board/jewel_spawner.h"
#include "board/ulti.h"
#include "modes/game_to_win.h"
#include "modes/item_unlock.h"
#include "modes/player_info.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resource_store.h"
#include "platform/services/random.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/effect_spawner.h"
#include "play/game_controller.h"
#include "play/spawn_controller.h"
#include "play/timer.h"
#include "services/record_player_actions.h"
#include "tutorial/guidance.h"

namespace zs {

namespace {

// Types 102 to 105 lose one layer per hit by counting down; 106 keeps its type and loses opacity
// instead.
constexpr int kLayeredTop = 105;
constexpr int kLayeredLast = 102;
constexpr int kFrozen = 106;

// The face of a piece: its first child's sprite.
SpriteRenderer* faceOf(JewelObj* piece) {
    if (!piece) return nullptr;
    // The piece's own render reference wins; the first child is the fallback.
    if (piece->render) return piece->render.get();
    Transform* first = piece->transform().getChild(0);
    return first ? first->gameObject()->getComponent<SpriteRenderer>() : nullptr;
}

GameObject* faceObject(JewelObj* piece) {
    SpriteRenderer* r = faceOf(piece);
    return r ? r->gameObject() : nullptr;
}

// An out-of-range type or a scene without a spawner gives a null sprite, and the callers assign it
// as it is.
SpriteRef animalSprite(int type) {
    JewelSpawner* sp = JewelSpawner::spawn.get();
    if (!sp || type < 0 || type >= static_cast<int>(sp->JewelSprite.size())) return nullptr;
    return sp->JewelSprite[static_cast<size_t>(type)];
}

SpriteRef cellSprite(int index) {
    GribManager* gm = GribManager::cell.get();
    return gm ? gm->cellSprite(index) : nullptr;
}

// A random type of the level's animal list; any animal when there is none.
int randomLevelAnimal() {
    GameController* gc = GameController::action.get();
    if (gc && !gc->ConditionsList.empty()) {
        int n = static_cast<int>(gc->ConditionsList.size());
        return gc->ConditionsList[static_cast<size_t>(Random::range(0, n))];
    }
    return Random::range(0, piece::kAnimalCount);
}

}  // namespace

void NewLevelManage::Awake() {
    instance = Ref<NewLevelManage>(this);
}

// Classic mode, or no chosen level, is recorded as level 1.
void NewLevelManage::OnEnable() {
    RecordPlayerActions::recordLevel =
        PLayerInfo::MODE == 1 && PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
}

// The strings must match those given to invoke in Start and IsWin exactly.
void NewLevelManage::bindNames() {
    bindMethod("InvokeBug", [this] { InvokeBug(); });
    bindMethod("IEwin", [this] { IEwin(); });
    bindMethod("UnlockNewItemCountiue", [this] { UnlockNewItemCountiue(); });
}

// When no object has the name, the field keeps the reference it already had.
void NewLevelManage::findByName(Ref<GameObject>& field, const char* name) {
    if (GameObject* o = Engine::get().find(name, true)) field = Ref<GameObject>(o);
}

void NewLevelManage::show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->setActive(on);
}

void NewLevelManage::Start() {
    // Both resting places are saved first, because the tutorial branch below moves the objects to
    // y -10.
    if (itemxiaohao) ItemPos = itemxiaohao->transform().position();
    if (shipei2) shipei2Pos = shipei2->transform().position();

    findByName(jingdian, "jingdian");
    findByName(EnenrySlot, "sphere");
    findByName(LevelText, "LevelText");
    findByName(ScoreMode1, "ScoreText");
    findByName(Timebar1, "TimebarImage");
    findByName(BestScoreMode1, "BestText");

    if (PLayerInfo::MODE == 1) {
        for (const auto& o : {itemxiaohao, conditions, EnenrySlot, Timebar1, LevelText})
            show(o, true);
        show(jingdian, false);
        show(AwardUI, false);
        // Arms the flags before CheckItemsUnlock runs at the end of Start, since the showcase
        // plays only for a flag at kToShow.
        NewItemsShow();
        CheckGroundAndGridStyle();
    } else {
        show(jingdian, true);
        show(itemxiaohao, true);
        for (const auto& o :
             {AwardUI, Timebar1, LevelText, conditions, ScoreMode1, EnenrySlot, BestScoreMode1})
            show(o, false);
    }
    if (tutorialRunning()) {
        // Out of sight until the tutorial brings the item bar in.
        if (itemxiaohao) itemxiaohao->transform().setPosition({0, -10, 0});
        if (shipei2) shipei2->transform().setPosition({0, -10, 0});
    }
    CheckItemsUnlock();
    invoke("InvokeBug", 1.0f);
}

void NewLevelManage::InvokeBug() {
    // Settles the board once, one second after start-up, in both modes.
    GameController* gc = GameController::action.get();
    if (!gc || !gc->drop) return;
    gc->drop->DELAY = 1.0f;
    gc->drop->setEnabled(true);
}

// Picks by upper bounds: level 49 gives background 1 and grid 6, level 50 gives 2 and 7. Above 100
// it returns false and leaves both outputs untouched.
bool NewLevelManage::stylesFor(int level, int& background, int& grid) {
    if (level > 100) return false;
    if (level <= 24) {
        background = 0, grid = 0;
    } else if (level <= 49) {
        background = 1, grid = 6;
    } else if (level <= 89) {
        background = 2, grid = 7;
    } else {
        background = 3, grid = 8;
    }
    return true;
}

void NewLevelManage::CheckGroundAndGridStyle() {
    // With no chosen level, 0 falls into the first band. Above level 100 both style fields keep
    // their current values.
    int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0;
    stylesFor(level, BackGrounndStyle, GridStyle);
}

// --- special pieces ---

void NewLevelManage::SetJewelType() {
    GribManager* gm = GribManager::cell.get();
    JewelSpawner* sp = JewelSpawner::spawn.get();
    if (!gm || !sp) return;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            CellObj* c = gm->GribCellObj[x][y].get();
            // Codes 0 and 1 leave the piece alone. Code 5 becomes type 105, which takes four hits
            // (105, 104, 103, 102) to turn into an animal; code 6 becomes the frozen type 106.
            if (!c || c->CellCode <= 1) continue;
            if (c->CellCode > 6) {
                Log::info("Cell code " + std::to_string(c->CellCode) +
                          " has no special piece; the piece stays plain");
                continue;
            }
            // The piece is found through the position stored in the cell, not through the loop
            // indices, so it is checked against the board before it indexes the piece grid.
            int px = slotIndex(c->cell.CellPosition.x), py = slotIndex(c->cell.CellPosition.y);
            if (!onBoard(px, py)) continue;
            JewelObj* p = sp->JewelGribScript[px][py].get();
            if (!p) continue;
            p->jewel.JewelType = c->CellCode + piece::kSpecialBase;
            if (SpriteRenderer* face = faceOf(p)) {
                // Same sprite numbering as after a hit: code 4 uses sprite 3, and so does type 104
                // through type - 101.
                face->sprite = cellSprite(c->CellCode - 1);
                face->gameObject()->transform().setLocalScale(
                    {kSpecialFaceScale, kSpecialFaceScale, 1});
            }
            if (c->CellCode == 6 && FreezeAni) {
                // The animal drawn here is remembered only by the sprite inside the ice.
                // WitchCellCondition later reads that sprite's name as a number counted from 1 to
                // choose the thawed animal.
                int r = randomLevelAnimal();
                GameObject* ani = Instantiate(*FreezeAni);
                if (Transform* render = ani->transform().find("render"))
                    if (auto* sr = render->gameObject()->getComponent<SpriteRenderer>())
                        sr->sprite = animalSprite(r);
                // The thaw looks for this object with getChild(1), so it has to be the piece's
                // second child.
                ani->transform().setParent(&p->transform(), false);
            }
        }
}

void NewLevelManage::ReplaceJewel(JewelObj* piece) {
    if (!piece) return;
    // Counted before the type check, so a hit that changes nothing still counts.
    ++replaceCount;
    int type = piece->jewel.JewelType;
    if (type < kLayeredLast || type > kFrozen) {
        Log::info("A hit on piece type " + std::to_string(type) + " changes nothing");
        return;
    }
    // Types 103 to 105 hide the face during the animation. A 102 turns into an animal on this hit
    // and a 106 only thins, so both keep their faces in view.
    if (type > kLayeredLast && type != kFrozen) {
        if (SpriteRenderer* face = faceOf(piece)) face->enabled = false;
        startRoutine(showFaceLater(Ref<JewelObj>(piece)));
    }
    // The animation list starts at type 102: type 104 plays entry 2. A missing entry skips the
    // animation, but the hit still takes effect.
    size_t index = static_cast<size_t>(type - kLayeredLast);
    GribManager* gm = GribManager::cell.get();
    if (index < cellAnimations.size() && cellAnimations[index] && gm && gm->GribParent) {
        Transform& parent = gm->GribParent->transform();
        GameObject* hit = Instantiate(*cellAnimations[index], &parent, false);
        hit->transform().setPosition(piece->transform().position());
        // Copies the scale of the board parent's first child to the animation.
        if (Transform* first = parent.getChild(0))
            hit->transform().setLocalScale(first->localScale());
        // The animation ends with the hidden face showing again.
        Destroy(hit, kHitHideTime);
    }
    // The type changes at once, while the animation still plays; a hidden face already has its new
    // sprite when it shows again.
    WitchCellCondition(piece);
}

Routine NewLevelManage::showFaceLater(Ref<JewelObj> piece) {
    co_await wait::seconds(kHitHideTime);
    // The face is looked up after the wait, and faceOf accepts null, so a reference that emptied
    // meanwhile does nothing.
    if (SpriteRenderer* face = faceOf(piece.get())) face->enabled = true;
}

void NewLevelManage::WitchCellCondition(JewelObj* piece) {
    if (!piece) return;
    // A reference, so the writes below and those of restoreJewel reach the same field, and the
    // last check of this method sees the final type.
    int& type = piece->jewel.JewelType;
    SpriteRenderer* face = faceOf(piece);
    if (type == kFrozen) {
        // From opacity 1 the hits leave 0.67, 0.34 and 0.01, so the third one thaws the piece. A
        // piece without a face counts as opacity 0 and thaws on its first hit.
        float a = face ? face->color.a : 0.0f;
        if (a > 0.05f) {
            a -= kIceStep;
            if (face) face->color.a = a;
        }
        if (a <= 0.05f) {
            if (CellCondition1) CellCondition1->AddCell();
            int n = 0;
            GameObject* ani = nullptr;
            if (Transform* second = piece->transform().getChild(1)) {
                ani = second->gameObject();
                if (Transform* render = second->getChild(0))
                    if (auto* sr = render->gameObject()->getComponent<SpriteRenderer>())
                        if (sr->sprite) {
                            const std::string& name = sr->sprite->name;
                            // Reads the leading digits of the name: "3" gives 3, while a name
                            // without them leaves n at 0 and restoreJewel picks a random animal.
                            std::from_chars(name.data(), name.data() + name.size(), n);
                        }
            }
            // The animal is drawn on the same face that was the ice, so the opacity must go back
            // to full or it would stay almost invisible.
            if (face) face->color.a = 1;
            restoreJewel(piece, n);
            if (ani) Destroy(ani);
        }
    } else {
        // Only the hit that takes 105 to 104 counts for the layered goal; a piece that starts at
        // 104 or lower adds nothing to it.
        if (type == kLayeredTop) {
            if (CellCondition0) CellCondition0->AddCell();
            type = kLayeredTop - 1;
        } else {
            type -= 1;
        }
        piece->gameObject()->setActive(true);
        // Below 102 the last layer is gone: 102 drops to 101 and becomes an animal. Otherwise the
        // face shows the next layer, for example sprite 2 for type 103.
        if (type < kLayeredLast)
            restoreJewel(piece);
        else if (face)
            face->sprite = cellSprite(type - 101);
    }
    // Holds only once the piece has become an animal; a piece still layered or frozen can't start
    // a run.
    if (type <= piece::kSpecialBase) checkRunThrough(piece);
}

void NewLevelManage::checkRunThrough(JewelObj* piece) {
    int type = piece->jewel.JewelType;
    Vec2 pos = piece->jewel.JewelPosition;
    // Joins the column and row matches of the piece's new type with the piece itself, to see
    // whether the change made a run.
    std::vector<JewelObj*> list =
        Ulti::ListPlus(piece->GetCollumn(pos, type), piece->GetRow(pos, type), piece);
    if (list.size() < 3) return;
    GameController* gc = GameController::action.get();
    if (!gc) return;
    // Exactly three are destroyed plainly; four or more go through ReGroup with BOOM at this
    // piece's position.
    if (list.size() == 3) {
        gc->DestroyJewel(list);
    } else {
        gc->ReGroup(list, type, GameController::BOOM, pos);
        gc->DestroyRandom();
    }
    if (EffectSpawner* fx = EffectSpawner::effect.get()) fx->ComBoInc();
    gc->dropjewel();
}

void NewLevelManage::restoreJewel(JewelObj* piece) {
    if (!piece) return;
    // The type is drawn first because the face sprite is looked up from it.
    piece->jewel.JewelType = randomLevelAnimal();
    if (SpriteRenderer* face = faceOf(piece)) face->sprite = animalSprite(piece->jewel.JewelType);
    if (GameObject* f = faceObject(piece)) {
        // The pop starts at a hundredth of the resting scale and grows to full in half a second,
        // which also replaces the 0.9 of a special face.
        f->transform().setLocalScale({0.01f * kFaceScale, 0.01f * kFaceScale, 1});
        Tween::scale(f, kFaceScale, 0.5f);
    }
}

void NewLevelManage::restoreJewel(JewelObj* piece, int n) {
    if (!piece) return;
    // n counts from 1, so 3 gives type 2. Unlike the random version, this one sets the face to its
    // resting scale at once, without a pop.
    if (n < 1 || n > piece::kAnimalCount) {
        Log::info("Frozen piece without a readable animal; it becomes a random one");
        restoreJewel(piece);
        return;
    }
    piece->jewel.JewelType = n - 1;
    if (SpriteRenderer* face = faceOf(piece)) face->sprite = animalSprite(n - 1);
    if (GameObject* f = faceObject(piece))
        f->transform().setLocalScale({kFaceScale, kFaceScale, 1});
}

// --- goals ---

void NewLevelManage::FindCellCondition() {
    // When several slots share a code, the last one is kept. A code without a slot leaves its
    // reference unchanged.
    for (const auto& slot : conditionsAll) {
        if (!slot) continue;
        if (slot->type == 7) CellCondition0 = slot;
        if (slot->type == 8) CellCondition1 = slot;
    }
}

bool NewLevelManage::offerToGoals(JewelObj* piece) {
    if (!piece) return false;
    for (const auto& slot : conditionsAll) {
        if (!slot || !slot->gameObject()->activeSelf()) continue;
        // The search ends at the first slot that takes the piece, so one piece can't count for two
        // goals.
        if (slot->AddJewel(&piece->transform())) return true;
    }
    return false;
}

void NewLevelManage::IsWin() {
    if (iswin) return;
    int visible = 0, done = 0;
    for (const auto& slot : conditionsAll) {
        if (!slot || !slot->gameObject()->activeSelf()) continue;
        ++visible;
        if (slot->iswin) ++done;
    }
    // Hidden slots are left out of both counts. With no visible slot both are 0 and the win goes
    // ahead, so the slots must be active before the first call.
    if (visible != done) return;
    // Set before the one-second delay, so further calls in that time don't schedule a second
    // IEwin. The game state changes to WIN right away; Timer::Win follows after the delay.
    iswin = true;
    if (GameController* gc = GameController::action.get()) gc->GameState = Timer::WIN;
    invoke("IEwin", 1.0f);
}

void NewLevelManage::IEwin() {
    if (Timer* t = Timer::timer.get()) t->Win();
}

// --- item unlocking and showcase ---

void NewLevelManage::NewItemsShow() {
    ItemUnlock::armFlags();
}

void NewLevelManage::CheckItemsUnlock() {
    int last = PreferenceStore::current().getInt("LastLevel", 0);
    // Classic mode shows its item buttons by its own table; this check
    // decides them in level mode.
    if (PLayerInfo::MODE == 1) {
        // A result of 2 shows buttons 0 and 1 and hides the rest.
        int shown = ItemUnlock::unlockedButtons(last);
        for (size_t i = 0; i < ItemList.size(); ++i) show(ItemList[i], static_cast<int>(i) < shown);
        // Before the first level is won, the item bar stays hidden unless a tutorial is running.
        if (last <= 0 && !tutorialRunning()) {
            show(itemxiaohao, false);
            show(shipei2, false);
        }
    }
    if (last > 0) NewItemShow();
}

void NewLevelManage::NewItemShow() {
    // Only a level being played introduces an item.
    if (PLayerInfo::MODE != 1 || !PLayerInfo::MapPlayer) return;
    int i = ItemUnlock::introducedIn(PLayerInfo::MapPlayer->Level);
    if (i < 0) return;
    const ItemShowcase& item = ItemUnlock::showcases()[static_cast<size_t>(i)];
    PreferenceStore& prefs = PreferenceStore::current();
    // Any other flag value, including the default 0 of a missing key, means no showcase now.
    if (prefs.getInt(item.flagKey, 0) != ItemUnlock::kToShow) return;
    // The button must be in view because the picture flies to it at the end of the showcase.
    if (static_cast<size_t>(i) < ItemList.size()) show(ItemList[static_cast<size_t>(i)], true);
    if (NewItemUI)
        if (Image* img = NewItemUI->getComponent<Image>())
            img->sprite = ResourceStore::shared().loadSprite(item.picture);
    if (UnlockNewItemText) UnlockNewItemText->text = item.text;
    startRoutine(ShowNewItem(i));
    // Marked when the showcase starts, not when it ends, so another call while it runs stops at
    // the flag check above.
    prefs.setInt(item.flagKey, ItemUnlock::kShown);
}

void NewLevelManage::UnlockNewItemCountiue() {
    // ShowNewItem waits for this flag and clears it only at its end, so a tap made before the wait
    // begins is accepted too.
    isTouchUnlockItem = true;
}

namespace {

// The showcase picture is an interface image: its scale is drawn through its
// rectangle's size, its place through its anchored position.
struct Picture {
    Ref<GameObject> obj;
    Vec2 size{};

    RectTransform* rect() const { return obj ? obj->getComponent<RectTransform>() : nullptr; }
    void setScale(float s) const {
        if (!obj) return;
        obj->transform().setLocalScale({s, s, 1});
        // Computed from the stored unit size, not the current one, so repeated calls don't
        // compound: 200 by 100 at scale 0.25 gives 50 by 25.
        if (RectTransform* rt = rect()) rt->sizeDelta = {size.x * s, size.y * s};
    }
    Vec2 centre() const {
        RectTransform* rt = rect();
        if (!rt) return {};
        Rect r = rt->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

Vec2 screenCentre(const Ref<GameObject>& obj) {
    RectTransform* rt = obj ? obj->getComponent<RectTransform>() : nullptr;
    if (!rt) return {};
    Rect r = rt->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

// Runs in stages: the picture spins and grows, the routine waits for the tap, the picture flies to
// item button i, then the panel closes and guidance may start.
Routine NewLevelManage::ShowNewItem(int i) {
    show(UnlockNewItemUI, true);
    show(NewItemUI, true);
    Picture pic{NewItemUI};
    if (RectTransform* rt = pic.rect()) {
        // The size the scene gives the picture is its unit scale.
        if (showcaseSize_.x <= 0) showcaseSize_ = rt->sizeDelta;
        // The place, like the size above, is kept from the first showing, because the flight
        // leaves the picture moved and shrunk; a later showcase starts again from these values.
        if (showcaseHome_.x == 0 && showcaseHome_.y == 0) showcaseHome_ = rt->anchoredPosition;
        rt->anchoredPosition = showcaseHome_;
    }
    pic.size = showcaseSize_;
    if (NewItemUI) {
        // Stops tweens left from an earlier showing, which would otherwise write the same scale
        // and place as the new ones.
        Tween::kill(NewItemUI.get());
        NewItemUI->transform().setLocalRotation(0);
        Tween::rotateLocal(NewItemUI.get(), -360, 1.0f);
        pic.setScale(0);
        // The target ties this number tween to the picture, so the kill before the flight can stop
        // it.
        Tween::number(0, 1, 2.0f, [pic](float s) { pic.setScale(s); }).setTarget(NewItemUI.get());
    }
    co_await wait::seconds(1.0f);

    Ref<GameObject> sparkle;
    EffectSpawner* fx = EffectSpawner::effect.get();
    if (fx && fx->EffectPrefabs.size() > 17 && fx->EffectPrefabs[17])
        if (Camera* cam = Camera::main()) {
            Vec2 c = pic.centre();
            // The picture is placed in screen coordinates and the effect in the world, so its
            // centre is converted and put at depth 0.
            Vec3 w = cam->screenToWorldPoint({c.x, c.y, 0});
            GameObject* e = Instantiate(*fx->EffectPrefabs[17]);
            e->transform().setPosition({w.x, w.y, 0});
            sparkle = Ref<GameObject>(e);
        }
    if (UnlockNewItemText) UnlockNewItemText->gameObject()->setActive(true);
    co_await wait::until([this] { return isTouchUnlockItem; });

    if (UnlockNewItemText) UnlockNewItemText->gameObject()->setActive(false);
    if (sparkle) Destroy(sparkle.get());
    size_t index = static_cast<size_t>(i);
    if (NewItemUI && index < ItemList.size() && ItemList[index]) {
        Tween::kill(NewItemUI.get());
        Vec2 from = pic.centre(), to = screenCentre(ItemList[index]);
        Vec2 start = pic.rect() ? pic.rect()->anchoredPosition : Vec2{};
        // Growth takes two seconds but a tap is accepted after one, so the flight starts from the
        // scale reached by then, not from 1.
        float scale0 = NewItemUI->transform().localScale().x;
        // Adds the screen distance to the starting anchored position: from x 100 to 300 with start
        // 20, halfway gives 120. The scale moves to 0.25 over the same time.
        Tween::number(0, 1, 2.0f, [pic, from, to, start, scale0](float t) {
            if (RectTransform* rt = pic.rect())
                rt->anchoredPosition = {start.x + (to.x - from.x) * t,
                                        start.y + (to.y - from.y) * t};
            pic.setScale(scale0 + (0.25f - scale0) * t);
        }).setTarget(NewItemUI.get());
    }
    // Matches the two-second flight, so the panel closes when the picture arrives.
    co_await wait::seconds(2.0f);

    Guidance* g = Guidance::Gui.get();
    if (g && g->GuidanceFade) g->GuidanceFade->setActive(true);
    show(NewItemUI, false);
    show(UnlockNewItemUI, false);
    isTouchUnlockItem = false;
    // Guidance starts a frame after the panel is hidden; its reference is read again because it
    // may have changed during the wait.
    co_await wait::endOfFrame();
    // The hourglass needs no guidance: it has no target.
    g = Guidance::Gui.get();
    if (i <= 3 && g) g->ItemGuidanceAfterShow(i);
}

}  // namespace zs

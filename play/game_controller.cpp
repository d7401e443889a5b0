#include "play/game_controller.h"

#include <cmath>
#include <string>

#include "board/cell_obj.h"
#include "board/grib_manager.h"
#include "board/jewel_obj.h"
#include "board/jewel_spawner.h"
#include "board/ulti.h"
#include "modes/game_to_win.h"
#include "modes/new_level_manage.h"
#include "modes/player_info.h"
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
#include "presentation/sound_controller.h"

namespace zs {

namespace {

JewelSpawner* spawner() {
    return JewelSpawner::spawn.get();
}

// The live piece at a slot; nothing off the board, on an empty slot or
// for a piece whose object is going.
JewelObj* pieceAt(int x, int y) {
    JewelSpawner* sp = spawner();
    return sp ? sp->pieceAt(x, y) : nullptr;
}

CellObj* cellAt(int x, int y) {
    GribManager* g = GribManager::cell.get();
    return g ? g->cellAt(x, y) : nullptr;
}

JewelObj* pieceOf(GameObject* obj) {
    return obj ? obj->getComponent<JewelObj>() : nullptr;
}

bool nameHasJewel(const GameObject* obj) {
    return obj && obj->name.find("Jewel") != std::string::npos;
}

void crashSound() {
    if (SoundController* s = SoundController::Sound.get()) s->JewelCrash();
}

void glass() {
    if (EffectSpawner* e = EffectSpawner::effect.get()) e->glass();
}

void comboStep() {
    if (EffectSpawner* e = EffectSpawner::effect.get()) e->ComBoInc();
}

}  // namespace

void GameController::Awake() {
    action = Ref<GameController>(this);
    Time::setTargetFrameRate(60);
}

void GameController::Start() {
    startRoutine(StartUp());
}

void GameController::OnDestroy() {}

Routine GameController::StartUp() {
    GribManager* g = GribManager::cell.get();
    if (PLayerInfo::MODE == 1) {
        std::string name = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Name : std::string();
        if (g) g->startRoutine(g->GribMapCreate(name));
        co_await wait::endOfFrame();
        CheckConditionsAniNum();
        co_await wait::seconds(1.5f);
    } else {
        if (g) g->startRoutine(g->GribMapCreate("classic"));
        co_await wait::seconds(1.5f);
    }
    if (EffectSpawner* e = EffectSpawner::effect.get()) e->startRoutine(e->ComboTick());
    if (Timer* t = Timer::timer.get()) t->TimeTick(true);
    GameState = Timer::PLAYING;
    if (NoSelect) NoSelect->setActive(false);
    isUseShalou = 0;
    if (JewelSpawner* sp = spawner()) sp->GetAllJewel();
    GetItemsName();
}

// --- per frame ---

void GameController::Update() {
    JewelSelecter();
    backpress();
    timeAds += Time::deltaTime();
    if (timeAds > 60) {
        startRoutine(RandomDropAds());
        timeAds = 0;
    }
}

void GameController::JewelSelecter() {
    if (Input::getMouseButtonDown(0)) {
        ishold = true;
        if (!Pointer) Pointer = Ref<GameObject>(JewelTouchChecker(Input::mousePosition()));
        if (Supporter* s = Supporter::sp.get()) s->StopSuggestionAnim();
        if (Pointer && !nameHasJewel(Pointer.get())) Pointer = nullptr;
    } else if (Input::getMouseButton(0) && ishold) {
        if (Pointer) {
            EnableSelector(Pointer->transform().position());
            Selected = Ref<GameObject>(JewelTouchChecker(Input::mousePosition()));
        }
        if (Selected && Selected != Pointer && nameHasJewel(Selected.get())) {
            if (DistanceChecker(Pointer.get(), Selected.get())) {
                RuleChecker(Pointer.get(), Selected.get());
                Pointer = nullptr;
                Selected = nullptr;
                if (Selector) Selector->setActive(false);
            } else {
                Pointer = Selected;
                Selected = nullptr;
                EnableSelector(Pointer->transform().position());
            }
        }
    } else if (Input::getMouseButtonUp(0)) {
        ishold = false;
    }
}

GameObject* GameController::JewelTouchChecker(Vec3 screenPosition) const {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Vec3 world = cam->screenToWorldPoint(screenPosition);
    Collider2D* hit = Physics2D::overlapPoint({world.x, world.y});
    if (!hit) return nullptr;
    GameObject* obj = hit->gameObject();
    JewelObj* j = pieceOf(obj);
    if (!j || j->jewel.JewelType >= 100 || !j->canTouch) return nullptr;
    return obj;
}

bool GameController::DistanceChecker(const GameObject* obj1, const GameObject* obj2) {
    if (!obj1 || !obj2) return false;
    // Slot units under the pieces' common parent: the board may be drawn at
    // any scale, and a diagonal neighbour must stay out of reach.
    Vec3 a = obj1->transform().localPosition(), b = obj2->transform().localPosition();
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= 1.0f;
}

void GameController::EnableSelector(Vec3 pos) {
    if (!Selector) return;
    Selector->transform().setPosition(pos);
    Selector->setActive(true);
}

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
    JewelObj* a = pieceOf(obj1);
    JewelObj* b = pieceOf(obj2);
    if (!a || !b) return;
    Vec2 posA = a->jewel.JewelPosition, posB = b->jewel.JewelPosition;
    int typeA = a->jewel.JewelType, typeB = b->jewel.JewelType;
    std::vector<JewelObj*> list1 =
        Ulti::ListPlus(a->GetCollumn(posB, typeA, nullptr), a->GetRow(posB, typeA, nullptr), a);
    std::vector<JewelObj*> list2 =
        Ulti::ListPlus(b->GetCollumn(posA, typeB, nullptr), b->GetRow(posA, typeB, nullptr), b);
    bool magicWithStar = (typeA == 8 && typeB == 99) || (typeA == 99 && typeB == 8);
    bool accepted =
        !magicWithStar && (list1.size() > 2 || typeA == 8 || list2.size() > 2 || typeB == 8);
    if (!accepted) {
        a->SetBackAnimation(obj2);
        b->SetBackAnimation(obj1);
        return;
    }
    Vec3 local1 = obj1->transform().localPosition(), local2 = obj2->transform().localPosition();
    Ulti::MoveTo(obj1, Vec2{local2.x, local2.y}, 0.2f);
    Ulti::MoveTo(obj2, Vec2{local1.x, local1.y}, 0.2f);
    SwapJewelPosition(*a, *b);
    JewelProcess(list1, list2, obj1, obj2);
}

void GameController::SwapJewelPosition(JewelObj& jewel1, JewelObj& jewel2) {
    std::swap(jewel1.jewel.JewelPosition, jewel2.jewel.JewelPosition);
    JewelSpawner* sp = spawner();
    if (sp) {
        for (JewelObj* j : {&jewel1, &jewel2}) {
            int x = int(j->jewel.JewelPosition.x), y = int(j->jewel.JewelPosition.y);
            sp->registerPiece(x, y, j);
        }
    }
    if (jewel1.jewel.JewelType == 99 || jewel2.jewel.JewelType == 99) WinChecker();
}

void GameController::JewelProcess(const std::vector<JewelObj*>& list1,
                                  const std::vector<JewelObj*>& list2, GameObject* obj1,
                                  GameObject* obj2) {
    Ref<GameObject> r1(obj1), r2(obj2);
    JewelObj* a = pieceOf(obj1);
    JewelObj* b = pieceOf(obj2);
    int typeA = a ? a->jewel.JewelType : -1;
    int typeB = b ? b->jewel.JewelType : -1;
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
    destroyOnce(partner);
    if (partner) startRoutine(DestroyType(partnerType, partner->transform().position()));
    destroyOnce(magic);
}

void GameController::destroyOnce(const Ref<GameObject>& obj) {
    if (!obj || obj->isDestroying()) return;
    JewelObj* j = pieceOf(obj.get());
    if (!j) return;
    int x = int(j->jewel.JewelPosition.x), y = int(j->jewel.JewelPosition.y);
    // A piece still registered at its slot has not started its destruction.
    if (pieceAt(x, y) != j) return;
    j->Destroy();
}

void GameController::JewelProcess(const std::vector<JewelObj*>& list1, GameObject* obj1) {
    JewelObj* j = pieceOf(obj1);
    if (list1.size() > 2) ListProcess(list1, obj1, nullptr, j ? j->jewel.JewelType : -1);
}

void GameController::ListProcess(const std::vector<JewelObj*>& list, GameObject* obj,
                                 GameObject* obj1, int type) {
    GameObject* anchor = obj1 ? obj1 : obj;
    JewelObj* aj = pieceOf(anchor);
    JewelScript = Ref<JewelObj>(aj);
    Vec2 slot = aj ? aj->jewel.JewelPosition : Vec2{0, 0};
    if (list.size() < 3) return;
    NewLevelManage* nl = NewLevelManage::instance.get();
    for (JewelObj* piece : list) {
        if (!piece) continue;
        int x = int(piece->jewel.JewelPosition.x), y = int(piece->jewel.JewelPosition.y);
        const int nx[4] = {x + 1, x - 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
            JewelObj* n = pieceAt(nx[k], ny[k]);
            if (n && n->jewel.JewelType >= 100 && nl) nl->ReplaceJewel(n);
        }
    }
    if (list.size() == 3) {
        DestroyJewel(list);
        comboStep();
        dropjewel();
    } else {
        ReGroup(list, type, BOOM, slot);
        DestroyRandom();
        comboStep();
        dropjewel();
    }
}

void GameController::DestroyJewel(const std::vector<JewelObj*>& list) {
    crashSound();
    glass();
    std::vector<Ref<JewelObj>> pieces(list.begin(), list.end());
    for (auto& p : pieces)
        if (p) destroyOnce(Ref<GameObject>(p->gameObject()));
}

void GameController::ReGroup(const std::vector<JewelObj*>& list, int type, int power, Vec2 pos) {
    crashSound();
    glass();
    std::vector<Ref<JewelObj>> pieces(list.begin(), list.end());
    if (PLayerInfo::MODE == 1) {
        for (auto& p : pieces) {
            if (!p) continue;
            p->isNeo = true;
            destroyOnce(Ref<GameObject>(p->gameObject()));
        }
        return;
    }
    // Only pieces still on their slot: one whose destruction has started
    // (a piece in both runs of a swap) is not taken twice.
    for (auto& p : pieces)
        if (p && pieceAt(p->slotX(), p->slotY()) == p.get()) p->ReGroup(pos);
    startRoutine(SpawnPowerPiece(type, power, pos));
}

Routine GameController::SpawnPowerPiece(int type, int power, Vec2 pos) {
    co_await wait::seconds(0.4f);
    JewelSpawner* sp = spawner();
    if (!sp) co_return;
    Ref<GameObject> piece(sp->SpawnJewelPower(type, power, Vec3{pos.x, pos.y, 0}));
    co_await wait::seconds(0.2f);
    if (!piece) co_return;
    if (Collider2D* c = piece->getComponent<Collider2D>()) c->enabled = true;
}

void GameController::dropjewel() {
    if (!drop) return;
    drop->DELAY = DROP_DELAY;
    drop->setEnabled(true);
}

void GameController::WinChecker() {
    JewelObj* star = JewelStar.get();
    GribManager* g = GribManager::cell.get();
    if (!star || !g) return;
    int x = int(star->jewel.JewelPosition.x);
    if (!onBoard(x, 0)) return;
    int lowest = 0;
    for (int y = 0; y < kBoardHeight; ++y)
        if (g->GribCell[x][y]) {
            lowest = y;
            break;
        }
    if (int(star->jewel.JewelPosition.y) != lowest) return;
    if (Timer* t = Timer::timer.get()) t->Win();
    Destroy(star->gameObject());
}

// --- powers ---

void GameController::PBoom(int x, int y) {
    dropjewel();
    EffectSpawner* fx = EffectSpawner::effect.get();
    NewLevelManage* nl = NewLevelManage::instance.get();
    for (int i = x - 1; i <= x + 1; ++i)
        for (int k = y - 1; k <= y + 1; ++k) {
            if ((i == x && k == y) || !onBoard(i, k)) continue;
            JewelObj* j = pieceAt(i, k);
            if (!j) continue;
            int type = j->jewel.JewelType;
            if (type == 99) continue;
            if (type > 100) {
                if (nl) nl->ReplaceJewel(j);
                continue;
            }
            if (fx && int(fx->EffectPrefabs.size()) > 2 && fx->EffectPrefabs[2]) {
                GameObject* blast = Instantiate(*fx->EffectPrefabs[2], &j->transform(), false);
                blast->transform().setPosition(j->transform().position());
            }
            destroyOnce(Ref<GameObject>(j->gameObject()));
        }
}

void GameController::clearLine(bool row, int x, int y) {
    dropjewel();
    if (SoundController* s = SoundController::Sound.get()) s->Fire();
    std::vector<Ref<CellObj>> cells;
    std::vector<Ref<JewelObj>> pieces;
    int count = row ? 7 : 9;
    for (int i = 0; i < count; ++i) {
        int cx = row ? i : x, cy = row ? y : i;
        if ((row && cx == x) || (!row && cy == y)) continue;
        CellObj* c = cellAt(cx, cy);
        if (c && c->cell.CellEffect > 0) cells.emplace_back(c);
        JewelObj* j = pieceAt(cx, cy);
        if (j && j->jewel.JewelType != 99 && !(c && c->cell.CellEffect > 0)) pieces.emplace_back(j);
    }
    for (auto& c : cells)
        if (c) c->RemoveEffect();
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
    if (NoSelect) NoSelect->setActive(true);
    dropjewel();
    EffectSpawner* fx = EffectSpawner::effect.get();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            JewelObj* j = pieceAt(x, y);
            if (!j || j->jewel.JewelType != type) continue;
            if (fx) fx->MGE(pos, j->transform().position());
            destroyOnce(Ref<GameObject>(j->gameObject()));
        }
    co_await wait::seconds(0.2f);
    if (NoSelect) NoSelect->setActive(false);
}

void GameController::PBonusTime() {
    startRoutine(TimeInc());
}

Routine GameController::TimeInc() {
    for (int i = 0; i < 22; ++i) {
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

void GameController::DestroyRandom() {
    dropjewel();
    if (PLayerInfo::MODE != 1) return;
    if (isStar) {
        Vec2 slot = posUnderStar();
        JewelObj* j = pieceAt(int(slot.x), int(slot.y));
        if (j && j->jewel.JewelType != 99) destroyOnce(Ref<GameObject>(j->gameObject()));
        return;
    }
    std::vector<Ref<CellObj>> effects;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (CellObj* c = cellAt(x, y); c && c->cell.CellEffect > 0) effects.emplace_back(c);
    if (!effects.empty()) {
        effects[Random::range(0, int(effects.size()))]->RemoveEffect();
        return;
    }
    destroynotempty();
}

void GameController::destroynotempty() {
    std::vector<Ref<JewelObj>> pieces;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            CellObj* c = cellAt(x, y);
            JewelObj* j = pieceAt(x, y);
            if (c && c->cell.CellType > 1 && j) pieces.emplace_back(j);
        }
    if (pieces.empty()) return;
    Ref<JewelObj> pick = pieces[Random::range(0, int(pieces.size()))];
    if (pick) destroyOnce(Ref<GameObject>(pick->gameObject()));
}

Vec2 GameController::posUnderStar() {
    JewelObj* star = JewelStar.get();
    if (!star) return {0, 0};
    int x = int(star->jewel.JewelPosition.x), sy = int(star->jewel.JewelPosition.y);
    std::vector<Vec2> below;
    for (int y = 0; y < sy; ++y)
        if (JewelObj* j = pieceAt(x, y)) below.push_back(j->jewel.JewelPosition);
    if (below.empty()) return star->jewel.JewelPosition;
    return below[Random::range(0, int(below.size()))];
}

void GameController::CellRemoveEffect(int x, int y) {
    const int nx[4] = {x - 1, x + 1, x, x};
    const int ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k)
        if (CellObj* c = cellAt(nx[k], ny[k])) c->RemoveEffect();
}

void GameController::AddBonusPower() {
    for (int draw = 0; draw < 62; ++draw) {
        int x = Random::range(0, kBoardWidth);
        int y = Random::range(0, kBoardHeight);
        JewelObj* j = pieceAt(x, y);
        CellObj* c = cellAt(x, y);
        if (!j || j->jewel.JewelType == 8 || j->jewel.JewelPower != 0) continue;
        if (c && c->cell.CellEffect != 0) continue;
        j->jewel.JewelPower = Random::range(0, 2) == 0 ? ROW_LIGHTING : COLLUMN_LIGHTING;
        return;
    }
}

void GameController::ShowStar() {
    GribManager* g = GribManager::cell.get();
    JewelSpawner* sp = spawner();
    if (!g || !sp) return;
    for (int y = kBoardHeight - 1; y >= 0; --y) {
        std::vector<int> columns;
        for (int x = 0; x < kBoardWidth; ++x)
            if (g->GribCell[x][y]) columns.push_back(x);
        if (columns.empty()) continue;
        int x = columns[Random::range(0, int(columns.size()))];
        sp->SpawnStar(Vec2{float(x), float(y)});
        if (SoundController* s = SoundController::Sound.get()) s->StarIn();
        return;
    }
}

// --- members of the goals, items and adverts ---

void GameController::CheckConditionsAniNum() {
    // Without a goal panel the level draws from every animal.
    if (Conditions) ConditionsList = GameToWin::BuildConditionsList(Conditions.get());
}

// GetItemsName, UseShalou, TimeSub and bindNames are built with the item
// bar (items/game_controller_items.cpp).

// RandomDropAds and AdditionAward are built with the rewarded adverts
// (services/ads_game_controller.cpp).

}  // namespace zs

#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace zs {

class Image;
class Piece;
class RewardedAdOffer;
class SpawnController;

// The play scene's turn controller: pointer selection, swaps, run processing,
// the power operations and the refill requests. One per play scene.
class GameController : public BehaviourT<GameController> {
public:
    // Power codes stored in PieceData::power.
    enum Power : int {
        NONE = 0,
        BOOM = 1,
        ROW_LIGHTING = 2,
        COLLUMN_LIGHTING = 3,
        TIME = 4,
        MAGIC = 8,
    };

    static inline Ref<GameController> action;
    static inline float DROP_SPEED = 8;
    static inline float DROP_DELAY = 0.5f;

    // Game state before the start-up Routine unlocks play: none of the
    // Timer::GameState codes, so neither the back key nor scoring acts.
    static constexpr int STARTING = -1;
    // Game state code (Timer::GameState); the scene sets the first value.
    int GameState = STARTING;
    Ref<GameObject> Selector;
    Ref<SpawnController> drop;
    Ref<GameObject> NoSelect;
    Ref<GameObject> Pointer;
    Ref<GameObject> Selected;
    Ref<Piece> JewelStar;
    int CellNotEmpty = 0;
    bool isStar = false;
    bool isShowStar = false;
    bool isAddPower = false;
    int isUseShalou = 0;
    float timeAds = 0;
    // level mode: the animal kinds new pieces are drawn from.
    std::vector<int> ConditionsList;
    Ref<GameObject> Conditions;
    Ref<GameObject> ShalouUI;
    // The item bar: parent of the item buttons; the active buttons and the
    // names of their item types, in child order; the button an advert
    // reward grants an item of.
    Ref<GameObject> ItemAll;
    std::vector<Ref<GameObject>> ItemsObj;
    std::vector<std::string> ItemsName;
    int RandomIcon = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Start-up Routine of the play scene.
    Routine StartUp();

    // Turn flow.
    void RuleChecker(GameObject* obj1, GameObject* obj2);
    void JewelProcess(const std::vector<Piece*>& list1, GameObject* obj1);
    void DestroyJewel(const std::vector<Piece*>& list);
    void regroup(const std::vector<Piece*>& list, int type, int power, Vec2 pos);
    void dropjewel();
    void WinChecker();

    // Power operations.
    void PBoom(int x, int y);
    void PDestroyRow(int x, int y);
    void PDestroyCollumn(int x, int y);
    void PDestroyType(int type, Vec3 pos);
    Routine DestroyType(int type, Vec3 pos);
    void PBonusTime();
    void DestroyRandom();
    void CellRemoveEffect(int x, int y);
    void AddBonusPower();
    void ShowStar();

    // Members of the level goals, the item bar and adverts that the turn
    // flow calls; filled in by those features.
    void CheckConditionsAniNum();
    void GetItemsName();
    // Binds the hourglass offer panel's buttons to isUseShalou.
    void UseShalou();
    // Grants one item of the active button RandomIcon (started by name).
    Routine TimeSub();
    // Rewarded adverts: the token template and the interface object tokens
    // drop from, the advert button, the offer panel's item icon.
    Ref<GameObject> AdsInClassic;
    Ref<GameObject> TopUI;
    Ref<RewardedAdOffer> RewAds;
    Ref<Image> AdsTipsIcon;
    Routine RandomDropAds();
    // Grants the item of an advert token after a completed view.
    void AdditionAward();
    // Advert-token drops started so far (tests and the scenario dump).
    int adsDropCount = 0;

    // Pointer steps, public so the scenario runner and tests can reach them.
    GameObject* JewelTouchChecker(Vec3 screenPosition) const;
    static bool DistanceChecker(const GameObject* obj1, const GameObject* obj2);

protected:
    void bindNames() override;

private:
    void JewelSelecter();
    void EnableSelector(Vec3 pos);
    void SwapJewelPosition(Piece& jewel1, Piece& jewel2);
    void JewelProcess(const std::vector<Piece*>& list1, const std::vector<Piece*>& list2,
                      GameObject* obj1, GameObject* obj2);
    void ListProcess(const std::vector<Piece*>& list, GameObject* obj, GameObject* obj1, int type);
    Routine SpawnPowerPiece(int type, int power, Vec2 pos);
    Routine TimeInc();
    void backpress();
    void magicStep(const Ref<GameObject>& magic, const Ref<GameObject>& partner, int partnerType);
    void destroyOnce(const Ref<GameObject>& obj);
    void clearLine(bool row, int x, int y);
    void destroynotempty();
    Vec2 posUnderStar();

    bool ishold = false;
    Ref<Piece> JewelScript;
};

}  // namespace zs

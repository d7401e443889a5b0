#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"

namespace zs {

class JewelObj;
class GameToWin;
class Text;

// Level-mode controller of the play scene (present in both modes): arranges
// the interface for the mode, picks the background and cell styles, turns
// special map cells into layered and frozen pieces, applies every hit on
// them and wins the level once all its goals are complete.
class NewLevelManage : public BehaviourT<NewLevelManage> {
public:
    static inline Ref<NewLevelManage> instance;

    // Time a hit layered piece keeps its face hidden under the hit animation.
    static constexpr float kHitHideTime = 0.7f;
    // Opacity lost by the ice of a frozen piece at each hit.
    static constexpr float kIceStep = 0.33f;
    // The visual scale of a piece's face at rest, and of a special face.
    static constexpr float kFaceScale = 1.0f;
    static constexpr float kSpecialFaceScale = 0.9f;

    // Goal slots, in the order destroyed pieces are offered to them.
    std::vector<Ref<GameToWin>> conditionsAll;
    Ref<GameObject> jewelDieEffect;
    bool iswin = false;
    // Hit animations by piece type - 102 (types 102 to 106).
    std::vector<Ref<GameObject>> cellAnimations;
    // The animal shown in the ice of a frozen piece (child "render").
    Ref<GameObject> FreezeAni;
    // Goal slots of codes 7 (layered) and 8 (frozen), when the level has them.
    Ref<GameToWin> CellCondition0;
    Ref<GameToWin> CellCondition1;
    int BackGrounndStyle = 0;
    int GridStyle = 0;

    Ref<GameObject> itemxiaohao;
    Ref<GameObject> shipei2;
    Vec3 ItemPos{};
    Vec3 shipei2Pos{};
    Ref<GameObject> conditions;
    Ref<GameObject> jingdian;
    Ref<GameObject> EnenrySlot;
    Ref<GameObject> LevelText;
    Ref<GameObject> ScoreMode1;
    Ref<GameObject> BestScoreMode1;
    Ref<GameObject> Timebar1;
    Ref<GameObject> AwardUI;

    // Item unlock and showcase.
    std::vector<Ref<GameObject>> ItemList;
    // Item icons by award index; their names identify the classic award.
    std::vector<SpriteRef> iconSubSprite;
    Ref<GameObject> NewItemUI;
    Ref<GameObject> UnlockNewItemUI;
    Ref<Text> UnlockNewItemText;
    bool isTouchUnlockItem = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void InvokeBug();
    void CheckGroundAndGridStyle();
    void SetJewelType();
    void FindCellCondition();
    // One hit on a special piece (type 100 or above).
    void ReplaceJewel(JewelObj* piece);
    // The change a hit makes to a special piece.
    void WitchCellCondition(JewelObj* piece);
    // Turns a piece into a random animal of the level, popping from a dot.
    void restoreJewel(JewelObj* piece);
    // Turns a piece into the animal of type n - 1 (n read from a sprite name).
    void restoreJewel(JewelObj* piece, int n);
    void IsWin();
    void IEwin();
    // Level mode: offers a destroyed piece to the visible goal slots in
    // conditionsAll order; true when one counted it (the piece's
    // targetCondition is then set). Called by the piece's destruction.
    bool offerToGoals(JewelObj* piece);

    // Item unlocking: arms the showcase flags (level-mode start-up); shows
    // the buttons the highest level won unlocks and runs the showcase check
    // (start-up, end of the tutorial); the showcase check; the showcase of
    // item button i; the showcase panel's tap to continue.
    void NewItemsShow();
    void CheckItemsUnlock();
    void NewItemShow();
    Routine ShowNewItem(int i);
    void UnlockNewItemCountiue();

    // Styles of a level number: {background, grid}; nothing above 100.
    static bool stylesFor(int level, int& background, int& grid);

    // Number of hits taken so far (tests and the scenario dump).
    int replaceCount = 0;

protected:
    void bindNames() override;

private:
    Routine showFaceLater(Ref<JewelObj> piece);
    void checkRunThrough(JewelObj* piece);
    void findByName(Ref<GameObject>& field, const char* name);
    static void show(const Ref<GameObject>& obj, bool on);

    // The showcase picture's size and place as the scene gives them.
    Vec2 showcaseSize_{};
    Vec2 showcaseHome_{};
};

}  // namespace zs

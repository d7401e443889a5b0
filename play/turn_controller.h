#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace zs {

class Piece;
class RefillLoop;

// The play scene's turn controller: pointer selection, swaps, run processing,
// the power operations and the refill requests. One per play scene.
class TurnController : public BehaviourT<TurnController> {
public:
    // Power codes stored in PieceData::power.
    enum Power : int {
        None = 0,
        Bomb = 1,
        RowClear = 2,
        ColumnClear = 3,
        BonusTime = 4,
        Magic = 8,
    };

    static inline Ref<TurnController> instance;
    static constexpr float kFallSpeed = 8;
    static constexpr float kRefillDelay = 0.5f;

    Ref<GameObject> selectionFrame;
    Ref<RefillLoop> refillLoop;
    Ref<GameObject> inputBlocker;
    Ref<GameObject> selection;
    Ref<GameObject> dragTarget;
    Ref<Piece> starPiece;
    int layeredCells = 0;
    bool starPlaced = false;
    bool starDue = false;
    bool bonusPowerDue = false;
    // level mode: the animal kinds new pieces are drawn from.
    std::vector<int> goalAnimals;
    Ref<GameObject> goalPanel;
    Ref<GameObject> hourglassOffer;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Start-up Routine of the play scene.
    Routine startUp();

    // Turn flow.
    void trySwap(GameObject* first, GameObject* second);
    void processRuns(const std::vector<Piece*>& list1, GameObject* first);
    void destroyRun(const std::vector<Piece*>& list);
    void regroup(const std::vector<Piece*>& list, int type, int power, Vec2 pos);
    void requestRefill();
    void checkStarWin();

    // Power operations.
    void explodeBomb(int x, int y);
    void clearRow(int x, int y);
    void clearColumn(int x, int y);
    void clearKind(int type, Vec3 pos);
    Routine destroyKind(int type, Vec3 pos);
    void addBonusTime();
    void clearRandom();
    void clearNeighbourEffects(int x, int y);
    void addBonusPower();
    void placeStar();

    // The member of the level goals that the turn flow calls.
    void readGoalAnimals();

    // Pointer steps, public so the scenario runner and tests can reach them.
    GameObject* touchedPiece(Vec3 screenPosition) const;
    static bool areNeighbours(const GameObject* first, const GameObject* second);

private:
    void trackPointer();
    void showSelectionFrame(Vec3 pos);
    void swapSlots(Piece& first, Piece& second);
    void processRuns(const std::vector<Piece*>& list1, const std::vector<Piece*>& list2,
                     GameObject* first, GameObject* second);
    void resolveRun(const std::vector<Piece*>& list, GameObject* obj, GameObject* anchorOverride,
                    int type);
    Routine spawnPowerPiece(int type, int power, Vec2 pos);
    Routine raiseClock();
    void handleBackKey();
    void magicStep(const Ref<GameObject>& magic, const Ref<GameObject>& partner, int partnerType);
    void destroyOnce(const Ref<GameObject>& obj);
    void clearLine(bool row, int x, int y);
    void destroyOnLayeredCell();
    Vec2 slotUnderStar();

    bool holding_ = false;
    Ref<Piece> runAnchor_;
};

}  // namespace zs

#pragma once

#include <vector>

#include "board/records.h"
#include "platform/engine/engine.h"

namespace zs {

class SpriteRenderer;

// The behaviour on every piece object. The piece's visual is its first
// child (sprite `render` and the clip player); the object itself carries the
// collider and the player of the movement clips.
class JewelObj : public BehaviourT<JewelObj> {
public:
    // First wait of a piece's destruction, in seconds.
    static constexpr float DELAY = 0.2f;

    Jewel jewel;
    Ref<SpriteRenderer> render;
    bool Checked = false;
    Ref<GameObject> targetCondition;
    bool isNeo = false;
    bool canTouch = true;

    void Awake() override;
    void FixedUpdate() override;

    // --- life cycle and movement ---
    void Destroy();
    void RemoveFromList(int x, int y);
    void ReGroup(Vec2 pos);
    void JewelCrash();
    void getNewPosition();
    void SetBackAnimation(GameObject* Obj);
    void Bounce();
    void JewelDisable();
    void JewelEnable();
    void JewelSuggesttion();
    void JewelStopSuggesttion();

    // --- match finder ---
    // Pieces of `type` next to Pos in one direction, nearest first.
    std::vector<JewelObj*> GetLeft(Vec2 Pos, int type) const;
    std::vector<JewelObj*> GetRight(Vec2 Pos, int type) const;
    std::vector<JewelObj*> GetTop(Vec2 Pos, int type) const;
    std::vector<JewelObj*> GetBot(Vec2 Pos, int type) const;
    // The row (left to right) or column (top to bottom) run through Pos, with
    // bonus between the two halves; empty when fewer than two partners.
    std::vector<JewelObj*> GetRow(Vec2 Pos, int type, JewelObj* bonus = nullptr) const;
    std::vector<JewelObj*> GetCollumn(Vec2 Pos, int type, JewelObj* bonus = nullptr) const;
    std::vector<JewelObj*> getList();
    int getListcount();
    void RuleChecker();
    void listProcess(const std::vector<JewelObj*>& list);
    // The entry of a found run with the most partners, the first on ties.
    static JewelObj* pickCrossing(const std::vector<JewelObj*>& list);

    // True when the first child carries exactly one child: the power marker.
    bool hasPowerMarker() const;
    // The slot as grid indices.
    int slotX() const { return slotIndex(jewel.JewelPosition.x); }
    int slotY() const { return slotIndex(jewel.JewelPosition.y); }

private:
    enum class Axis { X, Y };
    std::vector<JewelObj*> scan(Vec2 Pos, int type, int dx, int dy) const;
    Routine destruction(int x, int y);
    Routine regroupRoutine(Vec2 pos);
    // Starts a 1 s flight of the piece to a world point at half its scale.
    void flyAway(Vec3 target);
    // Level mode: a copy of the piece flies to its goal icon.
    void showDieEffect();
    GameObject* visual() const;
    void playVisualClip(const char* name);
};

}  // namespace zs

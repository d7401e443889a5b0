#pragma once

#include <vector>

#include "board/records.h"
#include "platform/engine/engine.h"

namespace zs {

class SpriteRenderer;

// The behaviour on every piece object. The piece's visual is its first
// child (sprite `render` and the clip player); the object itself carries the
// collider and the player of the movement clips.
class Piece : public BehaviourT<Piece> {
public:
    // First wait of a piece's destruction, in seconds.
    static constexpr float kDestroyDelay = 0.2f;
    // Falling speed, in slots per second.
    static constexpr float kFallSpeed = 8;

    PieceData data;
    Ref<SpriteRenderer> render;
    bool checked = false;
    Ref<GameObject> goalIcon;
    bool isNew = false;
    bool canTouch = true;

    void Awake() override;
    void FixedUpdate() override;

    // --- life cycle and movement ---
    // True once the piece's destruction (or its regroup into a power piece)
    // has begun: it has left its slot for good and takes no more part in
    // play, even while its object is still shown.
    bool isBreaking() const;
    void startDestruction();
    void leaveSlot(int x, int y);
    void regroup(Vec2 pos);
    void showBreakFlash();
    void fall();
    void playMoveBack(GameObject* partner);
    void bounce();
    void greyOut();
    void appear();
    void showHint();
    void stopHint();

    // --- match finder ---
    // Pieces of `type` next to slot in one direction, nearest first.
    std::vector<Piece*> sameLeft(Vec2 slot, int type) const;
    std::vector<Piece*> sameRight(Vec2 slot, int type) const;
    std::vector<Piece*> sameAbove(Vec2 slot, int type) const;
    std::vector<Piece*> sameBelow(Vec2 slot, int type) const;
    // The row (left to right) or column (top to bottom) run through slot, with
    // bonus between the two halves; empty when fewer than two partners.
    std::vector<Piece*> rowRun(Vec2 slot, int type, Piece* bonus = nullptr) const;
    std::vector<Piece*> columnRun(Vec2 slot, int type, Piece* bonus = nullptr) const;
    std::vector<Piece*> runPieces();
    int runPieceCount();
    void checkRuns();
    void handleRun(const std::vector<Piece*>& list);
    // The entry of a found run with the most partners, the first on ties.
    static Piece* pickCrossing(const std::vector<Piece*>& list);

    // True when the first child carries exactly one child: the power marker.
    bool hasPowerMarker() const;
    // The slot as grid indices.
    int slotX() const { return slotIndex(data.slot.x); }
    int slotY() const { return slotIndex(data.slot.y); }

private:
    // The falling routine keeps the number of its fall here; a newer fall
    // takes over and the older one ends where it is.
    friend class PieceMotion;
    unsigned fallNumber_ = 0;
    bool breaking_ = false;

    enum class Axis { X, Y };
    std::vector<Piece*> scan(Vec2 slot, int type, int dx, int dy) const;
    Routine destruction(int x, int y);
    Routine regroupRoutine(Vec2 pos);
    // Starts a 1 s flight of the piece to a world point at half its scale.
    void flyAway(Vec3 target);
    // level mode: a copy of the piece flies to its goal icon.
    void showDieEffect();
    GameObject* visual() const;
    void playVisualClip(const char* name);
};

}  // namespace zs

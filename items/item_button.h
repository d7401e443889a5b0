#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modes/mode_events.h"
#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace zs {

class Piece;
class Text;

// One button of the item bar. Its count is saved under the item type's name;
// pressing the button and dragging onto a piece aims the item, releasing
// there uses it (one item less). The hourglass needs no target: releasing
// it offers to renew the board. The button also carries the item effects.
class ItemButton : public BehaviourT<ItemButton>, public ItemCountView {
public:
    enum ItemType : int32_t {
        None = 0,
        Rocket = 1,        // rocket: every piece of the target's kind
        Hammer = 2,        // hammer: the target alone, special pieces too
        RowLightning = 3,  // row lightning: the target's row
        ColumnBomb = 4,    // column bomb: the target's column
        Hourglass = 5,     // hourglass: renews the board
    };

    // Count every item starts with, and what a count that cannot be read
    // stands for.
    static constexpr int kDefaultCount = 5;
    // Time the input stays blocked after an item's destructions.
    static constexpr float kBlockTime = 0.2f;

    ItemType itemType = None;
    int count = 0;
    Ref<Text> countText;
    Ref<GameObject> dragIcon;
    Ref<GameObject> aimMarker;
    Ref<GameObject> target;
    bool aiming = false;

    void Start() override;
    void Update() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    // Applies the item to a piece without using one up (the hourglass
    // renews at once); clears the aim.
    void applyTo(GameObject* piece);

    // Preference key of an item type ("" for NULL).
    static std::string keyOf(ItemType type);
    // The count a stored text stands for; false (and kDefaultCount) when the
    // text is not a whole number.
    static bool parseCount(const std::string& text, int& out);

    void loadCount();
    void checkCount();
    // A round award changed the stored count: read it again and show it.
    void reloadCount() override {
        loadCount();
        checkCount();
    }
    void useOne();
    void offerRenewal(bool useItem);

    // --- effects on a target piece ---
    void applyRocket(GameObject* piece);
    void applyHammer(GameObject* piece);
    void applyRowLightning(GameObject* piece);
    void applyColumnBomb(GameObject* piece);
    void bombOne(GameObject* piece) { applyHammer(piece); }
    void bombRow(GameObject* piece) { applyRowLightning(piece); }
    void bombColumn(GameObject* piece) { applyColumnBomb(piece); }

    // Line gathering outward from a slot: a slot is taken while it holds a
    // piece of type 99 or less on a cell without effect (the star is passed
    // over); nearest first. The slot itself is not part of the line.
    static std::vector<Piece*> lineLeft(Vec2 pos);
    static std::vector<Piece*> lineRight(Vec2 pos);
    static std::vector<Piece*> lineUp(Vec2 pos);
    static std::vector<Piece*> lineDown(Vec2 pos);
    // l1 from last to first, then l2 from first to last.
    static std::vector<Piece*> joinRuns(const std::vector<Piece*>& l1,
                                        const std::vector<Piece*>& l2);
    static std::vector<Piece*> rowLine(Vec2 pos);
    static std::vector<Piece*> columnLine(Vec2 pos);

    // Whether a piece may be aimed at by an item type.
    static bool canTarget(ItemType type, const Piece* piece);

    // Renewals waiting for the offer panel's answer (at most one).
    bool renewalPending() const { return renewing_; }

private:
    Routine blockForRefill(int type, Vec3 pos);
    Routine blockForRefill();
    Routine destroyLine(std::vector<Ref<Piece>> list, Ref<Piece> piece, std::string effect);
    Routine renewBoard(bool useItem);
    void aimStep();
    void clearAim();
    void hitAnimation(Piece* piece);
    void setUsable(bool usable);
    std::string key() const { return keyOf(itemType); }

    bool renewing_ = false;
    std::string loggedBadText_;
};

// The live piece of an object still registered at its slot (not being
// destroyed); nullptr otherwise.
Piece* livePiece(GameObject* obj);

}  // namespace zs

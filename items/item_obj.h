#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace zs {

class JewelObj;
class Text;

// One button of the item bar. Its count is saved under the item type's name;
// pressing the button and dragging onto a piece aims the item, releasing
// there uses it (one item less). The hourglass needs no target: releasing
// it offers to renew the board. The button also carries the item effects.
class ItemObj : public BehaviourT<ItemObj> {
public:
    enum ItemObjType : int32_t {
        NULL_ = 0,
        huojian = 1,    // rocket: every piece of the target's kind
        chuizi = 2,     // hammer: the target alone, special pieces too
        hengxiang = 3,  // row lightning: the target's row
        shuxiang = 4,   // column bomb: the target's column
        shuaxing = 5,   // hourglass: renews the board
    };

    // Count every item starts with, and what a count that cannot be read
    // stands for.
    static constexpr int kDefaultCount = 5;
    // Time the input stays blocked after an item's destructions.
    static constexpr float kBlockTime = 0.2f;

    ItemObjType itemObjType = NULL_;
    int count = 0;
    Ref<Text> countText;
    Ref<GameObject> iconSub;
    Ref<GameObject> redTab;
    Ref<GameObject> target;
    bool checkTarget = false;

    void Start() override;
    void Update() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    // Applies the item to a piece without using one up (the hourglass
    // renews at once); clears the aim.
    void OnPointerUp(GameObject* piece);

    // Preference key of an item type ("" for NULL).
    static std::string keyOf(ItemObjType type);
    // The count a stored text stands for; false (and kDefaultCount) when the
    // text is not a whole number.
    static bool parseCount(const std::string& text, int& out);

    void ItemsLoad();
    void CheckCount();
    void ItemsSubSave();
    void ClickRerush(bool useItem);

    // --- effects on a target piece ---
    void JewelProcess(GameObject* obj1);
    void JewelProcess0(GameObject* obj1);
    void RulerCheckForHeng(GameObject* obj1);
    void RulerCheckForShu(GameObject* obj1);
    void ClickGetOne(GameObject* obj1) { JewelProcess0(obj1); }
    void ClickHengBoomb(GameObject* obj1) { RulerCheckForHeng(obj1); }
    void ClickShuBoomb(GameObject* obj1) { RulerCheckForShu(obj1); }

    // Line gathering outward from a slot: a slot is taken while it holds a
    // piece of type 99 or less on a cell without effect (the star is passed
    // over); nearest first. The slot itself is not part of the line.
    static std::vector<JewelObj*> GetLeft(Vec2 pos);
    static std::vector<JewelObj*> GetRight(Vec2 pos);
    static std::vector<JewelObj*> GetTop(Vec2 pos);
    static std::vector<JewelObj*> GetBot(Vec2 pos);
    // l1 from last to first, then l2 from first to last.
    static std::vector<JewelObj*> ListPlus(const std::vector<JewelObj*>& l1,
                                           const std::vector<JewelObj*>& l2);
    static std::vector<JewelObj*> GetRow(Vec2 pos);
    static std::vector<JewelObj*> GetCollumn(Vec2 pos);

    // Whether a piece may be aimed at by an item type.
    static bool canTarget(ItemObjType type, const JewelObj* piece);

    // Renewals waiting for the offer panel's answer (at most one).
    bool renewalPending() const { return renewing_; }

private:
    Routine PDestroyType(int type, Vec3 pos);
    Routine PDestroyType();
    Routine PDestroyType1(std::vector<Ref<JewelObj>> list, Ref<JewelObj> piece, std::string effect);
    Routine Renewal(bool useItem);
    void aimStep();
    void clearAim();
    void hitAnimation(JewelObj* piece);
    void setUsable(bool usable);
    std::string key() const { return keyOf(itemObjType); }

    bool renewing_ = false;
    std::string loggedBadText_;
};

// The live piece of an object still registered at its slot (not being
// destroyed); nullptr otherwise.
JewelObj* livePiece(GameObject* obj);

}  // namespace zs

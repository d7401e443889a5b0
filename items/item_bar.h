#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace zs {

// The play scene's item bar: the buttons counted as active once play opens,
// the player's answer on the hourglass offer panel, and the item an advert
// reward grants. One per play scene, on the turn controller's object.
class ItemBar : public BehaviourT<ItemBar> {
public:
    static inline Ref<ItemBar> instance;

    // Parent of the item buttons.
    Ref<GameObject> bar;
    // The active buttons and the names of their item types, in child order.
    std::vector<Ref<GameObject>> activeItems;
    std::vector<std::string> activeItemKeys;
    // The hourglass offer's answer: 0 none yet, 1 renew, 2 keep the board.
    int hourglassAnswer = 0;
    // The active button an advert reward grants an item of.
    int rewardItemIndex = 0;

    void Awake() override;
    void OnDestroy() override;

    // Gathers the bar's active, shown buttons and their item names.
    void collectActiveItems();
    // Binds the hourglass offer panel's buttons to hourglassAnswer.
    void bindHourglassAnswers();
    // Grants one item of the active button rewardItemIndex (started by name).
    Routine grantItem();

protected:
    void bindNames() override;
};

}  // namespace zs

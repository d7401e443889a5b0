#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace zs {

class Text;
class Image;
class Transform;

// True while a guided tutorial runs: pieces destroyed then are not counted.
// Asks the tutorial through modeEvents(); false when none answers.
bool tutorialRunning();

// Lets the turn controller read a level's animals from the goal panel
// (connected for the whole run by registerGame()).
void connectGoalAnimals();

// One goal slot of the level-mode goal panel: reads its goal from the goal
// table row of the level, counts destroyed pieces or special-piece events,
// shows "done/needed" and a mark once complete, and asks the level-mode
// controller for the win test.
class GoalSlot : public BehaviourT<GoalSlot> {
public:
    // Which condition column of the level's row this slot shows (1 to 5).
    int goalNumber = 0;
    // Goal code: 0..6 an animal, 7 layered pieces, 8 frozen pieces.
    int type = -1;
    int counted = 0;
    int needed = 0;
    Ref<Text> countText;
    Ref<Image> goalIcon;
    Ref<Image> doneMark;
    std::vector<std::string> goalParts;
    bool complete = false;

    void Start() override;

    void showCount();
    // Counts a destroyed piece (the transform of its object) when its type is
    // this slot's goal; returns true when counted.
    bool countPiece(Transform* target);
    // Counts one special-piece event (layered top broken, frozen piece freed).
    void countSpecial();

    const std::string& goalText() const { return condition; }

    // The level's animal list from the animal goals (in order, repeats kept):
    // the goals, then two different other animals drawn at random.
    static std::vector<int> animalsFromGoals(const std::vector<int>& goals);
    // The level's animal list from the goal slots under the goal panel: the
    // animal codes of the slots active in the hierarchy, in child order, then
    // the two extras. TurnController::readGoalAnimals stores it.
    static std::vector<int> animalsFromSlots(const GameObject* goalPanel);

private:
    void count();
    void showDoneMark(bool on);

    std::string condition;
};

}  // namespace zs

#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/sprite.h"
#include "session/level_record.h"

namespace zs {

class Image;
class Text;

// What the map's level pop-up says about a level: "Level N", the stars
// earned, the level's goals (the goal's picture and count, as the play
// screen's goal panel shows them), its clock, how stars are earned and the
// best score. The map camera opens the pop-up and asks it to show a record.
class LevelPopUp : public BehaviourT<LevelPopUp> {
public:
    // One goal place of the row: the object, its picture and its count.
    struct GoalPlace {
        Ref<GameObject> place;
        Ref<Image> icon;
        Ref<Text> count;
    };

    Ref<Text> title;
    std::vector<Ref<Image>> stars;
    std::vector<SpriteRef> starSprites;  // 0 earned, 1 empty
    std::vector<GoalPlace> goals;        // as many as a level has goals at most
    // Goal pictures by goal code: the play scene's piece pictures.
    std::vector<SpriteRef> goalIcons;
    // The goal row is centred on rowCentre, its places `goalSpacing` apart.
    float rowCentre = 0;
    float goalSpacing = 0;
    Ref<Text> clock;
    Ref<Text> starRule;
    Ref<Text> bestScore;

    void show(const LevelRecord& record);
};

}  // namespace zs

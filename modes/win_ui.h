#pragma once

#include <memory>
#include <vector>

#include "platform/engine/engine.h"

namespace zs {

class Slider;
class Text;
struct Player;

// The level-won panel: turns the seconds left into score, rates the game
// with one to three stars, records the highest level won, opens the next
// level and saves the progress of all levels, each time it is shown.
class WinUI : public BehaviourT<WinUI> {
public:
    // Points for each whole second left on the clock.
    static constexpr int kPointsPerSecond = 500;
    // The last level that opens a following one.
    static constexpr int kLastLevelWithNext = 296;
    static constexpr const char* KEY_LAST_LEVEL = "LastLevel";
    static constexpr float kStarInterval = 0.7f;

    // The gold stars, shown one after another.
    std::vector<Ref<GameObject>> Stargold;
    Ref<Text> Score;
    Ref<Text> TimeBonus;
    Ref<Text> Best;
    // Mirrors the time bar: the fraction of the level's time left.
    Ref<Slider> slider0;

    void OnEnable() override;

    int getGameScore(int playerscore, float gametime) const;
    int getBestScore(int score);
    void LastLevel();
    int getGameStar(int score);
    Routine StarAnimation(int star);
    void SaveData();

    // Whole seconds in the clock's time left.
    static int secondsLeft(float gametime);
    // Stars for a time-left fraction: above 0.66 three, above 0.33 two,
    // else one. The fraction is compared in double precision.
    static int starsFor(double fraction);

    int shownScore() const { return playerScore; }
    int earnedStars() const { return star; }

private:
    // The record being rated: the played level's record, carrying the saved
    // best score when it was handed in from outside the progress list.
    std::shared_ptr<Player> record();

    int playerScore = 0;
    int star = 0;
};

}  // namespace zs

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "session/stored_names.h"

namespace zs {

class Slider;
class Text;
struct LevelRecord;

// The level-won panel: turns the seconds left into score, rates the game
// with one to three stars, records the highest level won, opens the next
// level and saves the progress of all levels, each time it is shown.
class WinPanel : public BehaviourT<WinPanel> {
public:
    // Points for each whole second left on the clock.
    static constexpr int kPointsPerSecond = 500;
    // The last level that opens a following one.
    static constexpr int kLastLevelWithNext = 296;
    static constexpr float kStarInterval = 0.7f;

    // The gold stars, shown one after another.
    std::vector<Ref<GameObject>> goldStars;
    // The rows of the sum: the play score, the time bonus (its caption
    // names the seconds and the points for each), the total and the best.
    Ref<Text> playScoreText;
    Ref<Text> timeBonusCaption;
    Ref<Text> timeBonusText;
    Ref<Text> scoreText;
    Ref<Text> bestText;
    // Mirrors the time bar: the fraction of the level's time left.
    Ref<Slider> timeSlider;

    void OnEnable() override;

    int getGameScore(int playScore, float timeLeft) const;
    int getBestScore(int score);
    void recordHighestLevel();
    int getGameStar(int score);
    Routine showStars(int star);
    void saveProgress();

    // Whole seconds in the clock's time left.
    static int secondsLeft(float timeLeft);
    // The caption of the time bonus row: "Time bonus 34 s × 500".
    static std::string timeBonusLine(int seconds);
    // stars for a time-left fraction: above 0.66 three, above 0.33 two,
    // else one. The fraction is compared in double precision.
    static int starsFor(double fraction);

    int shownScore() const { return shownScore_; }
    int earnedStars() const { return stars_; }

private:
    // The record being rated: the played level's record, carrying the saved
    // best score when it was handed in from outside the progress list.
    std::shared_ptr<LevelRecord> record();

    int shownScore_ = 0;
    int stars_ = 0;
};

}  // namespace zs

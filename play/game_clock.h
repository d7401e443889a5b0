#pragma once

#include "session/game_session.h"

#include "platform/engine/engine.h"

namespace zs {

class Image;
class Slider;
class ClockTicker;

// The level clock and the moments that change the game state: pause and
// resume, win, loss, restart, home, next and the classic level-up.
class GameClock : public BehaviourT<GameClock> {
public:
    static inline Ref<GameClock> instance;
    static constexpr int kClassicBaseScore = 5000;
    // level time used when the goal table has no row for the level.
    static constexpr float kFallbackLevelTime = 120;

    float timeLeft = 0;
    Ref<Image> clockFill;
    Ref<ClockTicker> ticker;
    Ref<GameObject> inputBlocker;
    Ref<GameObject> pausePanel;
    Ref<GameObject> winPanel;
    Ref<GameObject> lossPanel;
    Ref<GameObject> noMovePanel;
    int queuedScore = 0;
    // Set while a panel waits for the player (the new-item showcase): the
    // clock stands still.
    bool held = false;
    bool advertDue = false;
    bool advertRequested = false;

    void Awake() override;
    void Start() override;

    void runClock(bool running);
    void tick();
    void win();
    void lose();
    void pause();
    void resume();
    void restart();
    void goHome();
    void nextLevel();
    void toggleMusic(GameObject* button);
    void classicLevelUp();
    void queueScore(int score);
    void greyOutPieces(bool keepStar);
    void showFullAdvert();

    float fullTime() const { return fullTime_; }

    // True once the game on the board is won or lost. Both are final:
    // nothing changes the state afterwards or opens the other panel.
    static bool gameEnded();

    // Map marker index nextLevel hands to the level map: the level just
    // played below 297, else -1.
    static int nextMapMarker(int levelPlayed);

protected:
    void bindNames() override;

private:
    Routine winSequence();
    Routine lossSequence();
    Routine levelUpSequence();
    Routine advertCooldown();
    Routine drainScore();
    void hideHourglassOffer();

    float fullTime_ = 0;
    bool draining_ = false;
    bool winShown_ = false;
    bool lossShown_ = false;
};

}  // namespace zs

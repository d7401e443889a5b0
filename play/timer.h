#pragma once

#include "platform/engine/engine.h"
#include "progress/map_camera.h"

namespace zs {

class Image;
class Slider;
class TimerUpdate;

// The level clock and the moments that change the game state: pause and
// resume, win, loss, restart, home, next and the classic level-up.
class Timer : public BehaviourT<Timer> {
public:
    enum GameState : int { PLAYING = 0, PAUSE = 1, WIN = 2, LOST = 3 };

    static inline Ref<Timer> timer;
    static constexpr int ClassicBaseScore = 5000;
    // level time used when the goal table has no row for the level.
    static constexpr float FallbackLevelTime = 120;

    float GameTime = 0;
    Ref<Image> Timebar;
    Ref<TimerUpdate> update;
    Ref<GameObject> NoSelect;
    Ref<GameObject> PauseUI;
    Ref<GameObject> WinPanel;
    Ref<GameObject> LossPanel;
    Ref<GameObject> Nomove;
    int ScoreStack = 0;
    bool isAds = false;
    bool isreq = false;

    void Awake() override;
    void Start() override;

    void TimeTick(bool b);
    void Tick();
    void Win();
    void Lost();
    void Pause();
    void Resume();
    void Restart();
    void Home();
    void Next();
    void Music(GameObject* button);
    void Sound(GameObject* button);
    void ClassicLvUp();
    void ScoreBarProcess(int score);
    void DisableJewel(bool b);
    void showFullAds();

    float fullTime() const { return _time; }

    // Map marker index Next hands to the level map: the level just played
    // below 297, else -1. It is MapCamera::markerTarget; this
    // name refers to the same value for older callers.
    static inline int& MapStarPointMoveIndex = MapCamera::markerTarget;
    static int nextMapMarker(int levelPlayed);

protected:
    void bindNames() override;

private:
    Routine WinRoutine();
    Routine LostRoutine();
    Routine LvUpRoutine();
    Routine AdsCd();
    Routine ScoreBar();
    void hideShalou();

    float _time = 0;
    bool startplus = false;
};

}  // namespace zs

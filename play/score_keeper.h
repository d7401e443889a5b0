#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace zs {

class Text;
class Image;
class Animation;

// Feedback of the play scene: score, combo, energy and the visual effects.
class ScoreKeeper : public BehaviourT<ScoreKeeper> {
public:
    static inline Ref<ScoreKeeper> instance;

    static constexpr float kBombTime = 0.8f;
    static constexpr float kIceBreakTime = 0.5f;
    static constexpr float kBreakFlashTime = 0.35f;
    static constexpr float kScoreShowTime = 0.5f;
    static constexpr float kLightningTime = 0.4f;
    static constexpr float kFireArrowTime = 0.4f;

    // Score, combo and energy.
    Ref<Text> levelText;
    Ref<Text> bestText;
    Ref<Text> scoreText;
    Ref<Text> comboText;
    Ref<Text> comboPointsText;
    Ref<Image> energyTank;
    int bonus = 1;
    float comboTime = 2;
    int comboCount = 0;
    int comboPoints = 0;
    float comboCountdown = 0;
    float pendingEnergy = 0;
    bool energyFlowing = false;
    bool comboAlive = false;

    // Effects.
    Ref<GameObject> parent;
    std::vector<Ref<GameObject>> effectTemplates;
    Ref<GameObject> redVignette;
    std::array<std::array<Ref<GameObject>, 9>, 7> breakFlashes{};
    Ref<GameObject> breakFlashParent;

    void Awake() override;
    void Start() override;

    void addScore(Vec3 pos, GameObject* obj, bool isNew);
    void addCombo();
    void keepCombo();
    Routine tickCombo();
    void showScore(int score);
    Routine showScore(int startValue, int targetValue);
    void showLevel(int number);
    void showBest(int bestScore);
    void addEnergy(bool isNew);
    void addPieceEnergy(bool isNew);

    GameObject* makeBreakFlash(Vec3 pos);
    void showBomb(Vec3 pos);
    void addPowerMarker(GameObject* obj);
    void addClockMarker(GameObject* obj);
    void showIceBreak(Vec2 pos);
    void showLockBreak(Vec2 pos);
    GameObject* shootBeam(Vec3 pos, Vec3 target);
    void flashVignette();
    void addLightningMarker(GameObject* obj, int power);
    void showFireArrow(Vec3 pos, bool vertical);
    void showStarWin(Vec3 pos);
    void showMiniStar(Vec3 from);
    void showBombFlash(Vec3 target);
    void showLightningLine(Vec3 target);

protected:
    void bindNames() override;

public:
    // The beam's z rotation in degrees pointing from pos to target.
    static float beamAngle(Vec3 pos, Vec3 target);
    // The whole number at the start of a text ("1230" -> 1230); 0 when none.
    static int leadingNumber(const std::string& text);
    // The combo counter's text for a combo of `count`: "Combo ×2".
    static std::string comboLabel(int count);
    // Casts started so far (tests and the scenario dump).
    int castCount = 0;

private:
    void showPoints(int score, Vec3 pos, bool isNew);
    Routine pulseCombo();
    Routine fillEnergy(bool isNew);
    void playStarWinClip(Animation* anim, GameObject* burst);
    static void pulse(const Ref<Text>& text, float target, float duration);
    GameObject* pickCastTarget();
    GameObject* templateAt(int index);
    GameObject* placeEffect(int index, Vec3 world, float lifetime, bool keepZ = false);
    void afterScoreShown();

    bool castBlocked_ = false;
    std::set<int> missingLogged_;
};

}  // namespace zs

/*
 * Declares the play scene's feedback component, reached by the rest of the play code through the
 * static effect reference. The scene fills in the texts, the tank image and the templates, and a
 * text or image left empty is skipped. Scoring calls go through ScoreInc, and combos need ComBoInc
 * together with ContinueCombo while ComboTick runs.
 */
#pragma once

#include <array>
#include <set>
#include <vector>

#include "platform/engine/engine.h"

namespace zs {

class Text;
class Image;
class Animation;

// Feedback of the play scene: score, combo, energy and the visual effects.
class EffectSpawner : public BehaviourT<EffectSpawner> {
public:
    static inline Ref<EffectSpawner> effect;

    static constexpr float BOOM_TIME = 0.8f;
    static constexpr float ICECRASH_TIME = 0.5f;
    static constexpr float JEWELCASH_TIME = 0.35f;
    // Also the length of the score count-up, though that is written there as its own 0.5.
    static constexpr float SCORESHOW_TIME = 0.5f;
    static constexpr float THUNDER_TIME = 0.4f;
    static constexpr float FILEARROW_TIME = 0.4f;

    // Score, combo and energy.
    Ref<Text> level;
    Ref<Text> best;
    Ref<Text> Score;
    Ref<Text> ComboText;
    Ref<Text> AddScoreText;
    Ref<Image> Energy;
    // Multiplies the points of a piece; Start sets it back to 1.
    int bonus = 1;
    float REFRESH_COMBO_TIME = 2;
    int ComboCount = 0;
    int curScoreBonus = 0;
    // Seconds left to extend the combo. It is refilled to REFRESH_COMBO_TIME and runs down while
    // ComboCount is above 0.
    float ComboCountdown = 0;
    // Energy earned but not yet in the tank, as a fraction of a full tank.
    float EnergyStack = 0;
    bool isEnergyInc = false;
    bool isCombo = false;

    // Effects.
    Ref<GameObject> parent;
    // Addressed by fixed position, so reordering the list changes which effect appears.
    std::vector<Ref<GameObject>> EffectPrefabs;
    Ref<GameObject> redglass;
    std::array<std::array<Ref<GameObject>, 9>, 7> JewelCrashArray{};
    Ref<GameObject> JewelCrashParent;

    void Awake() override;
    void Start() override;

    void ScoreInc(Vec3 pos, GameObject* obj, bool isNew);
    void ComBoInc();
    void ContinueCombo();
    Routine ComboTick();
    void SetScore(int score);
    // Starting this overload counts the text up over half a second; the one-argument form writes
    // it at once.
    Routine SetScore(int startValue, int targetValue);
    void SetLevel(int lv);
    void SetBest(int bestscore);
    void EnergyInc(bool isNew);
    void BonusEffect(bool isNew);

    GameObject* JewelCash(Vec3 pos);
    void boom(Vec3 pos);
    void Enchant(GameObject* obj);
    void Clock(GameObject* obj);
    void IceCrash(Vec2 pos);
    void LockCrash(Vec2 pos);
    GameObject* MGE(Vec3 pos, Vec3 target);
    void glass();
    void Thunder(Vec3 pos);
    void ThunderRow(GameObject* obj, int power);
    void FireArrow(Vec3 pos, bool c);
    void StarWinEffect(Vec3 pos);
    void MiniStar(Vec3 from);
    void BombEffect(Vec3 target);
    void ThunderLine(Vec3 target);

protected:
    void bindNames() override;

public:
    // The beam's z rotation in degrees pointing from pos to target.
    static float beamAngle(Vec3 pos, Vec3 target);
    // Casts started so far (tests and the scenario dump).
    int castCount = 0;

private:
    void ScoreEff(int score, Vec3 pos, bool isNew);
    Routine ComboEffect();
    Routine IEEnergyInc(bool isNew);
    void StarEffectAnim(Animation* anim, GameObject* tmp);
    static void pulse(const Ref<Text>& text, float target, float duration);
    GameObject* pickCastTarget();
    GameObject* templateAt(int index);
    // Returns null when the template is missing, so callers must test the result before using it.
    GameObject* placeEffect(int index, Vec3 world, float lifetime, bool keepZ = false);
    void afterScoreShown();

    // Set when a full tank found no piece to mark; cleared by the next ScoreInc.
    bool castBlocked_ = false;
    std::set<int> missingLogged_;
};

}  // namespace zs

#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace zs {

class Text;
class Slider;
class Image;

// Classic mode: rounds with rising targets, a bonus animal that scores
// double, and the award of each round (every piece of an animal cleared, or
// on every fifth round once a level is won, an item from the award panel).
class JingdianMode : public BehaviourT<JingdianMode> {
public:
    static inline Ref<JingdianMode> Jingdian;
    // Round N ends when the total score reaches N times this.
    static constexpr int kRoundScore = 550;
    // Preference key of the best classic score shown on the classic panel.
    static constexpr const char* kBestScoreKey = "BestScore";

    int WaveNum = 1;
    Ref<Text> WaveText;
    Ref<Text> Tips;
    Ref<Text> TargetText;
    Ref<Slider> slider;
    int RamdomAni = -1;
    Ref<Image> AdditionAni;
    // Where destroyed bonus animals fly to.
    Ref<GameObject> AdditionAniTF;
    int RamdomAni1 = -1;
    Ref<Image> AwardItem;
    bool isAwardLevel = false;
    int RandomItem = 0;
    bool isJudgeUp = false;
    bool onAwardUI = false;
    Ref<GameObject> AwardItemUI1;
    Ref<GameObject> AwardItemUI2;
    Ref<Text> AwardNum1;
    Ref<Text> AwardNum2;
    Ref<GameObject> Fade;
    Ref<GameObject> Item1;
    Ref<GameObject> Item2;
    Ref<GameObject> Item3;
    Ref<GameObject> Item4;
    Ref<GameObject> Item5;

    void Awake() override;
    void Start() override;

    void CheckItemInClassic();
    void JudgeUp();
    void ChangeTarget();
    void AwardLevel();
    void ChangeAwardItem();
    void AwardUION();
    void ChooseOneAwardsOfNorMAl();
    void ChooseOneAwardsOfAddition();
    void GiveAwardItem(bool isAddition);
    // True when the piece is the round's bonus animal.
    bool AdditionAnimal(const GameObject* obj) const;
    void BestScoreCheck();

    Routine JudgeEffect();
    Routine NotAwardLevel(int type, Vec3 pos);
    Routine ItemsAddEffect(Ref<GameObject> item);

    // The item count key and the button of an award icon name; false when
    // the name is none of the five items.
    bool awardItemFor(const std::string& iconName, std::string& key, Ref<GameObject>& button) const;

protected:
    void bindNames() override;

private:
    void drawBonusAnimal();
    void showAnimal(const Ref<Image>& image, int type);
    void showRound();
    int activeItemCount() const;
    void restartBanner();

    bool bannerRunning_ = false;
    float bannerHomeX_ = 0;
};

}  // namespace zs

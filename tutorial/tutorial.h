#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"

namespace zs {

class Text;
class Button;
class PlayableDirector;

// The guided first game of each mode and the short guidance shown after a
// new item is unlocked. A speech bubble talks the player through the steps;
// a finger, a tap bubble and two light circles show the pieces to swap.
// While it runs the clock stands still, goals are not counted and only the
// guided pieces can be touched.
class Tutorial : public BehaviourT<Tutorial> {
public:
    static inline Ref<Tutorial> instance;

    // Main steps: 0 first match, 1 magic match, 2 screen tour, 3 item bar,
    // 4 items leave; 100 and 105 are the item guidances.
    static constexpr int kItemStep = 100;
    static constexpr int kNewItemStep = 105;
    // Explanation talks.
    static constexpr int kTalkTourEnd = 5;
    static constexpr int kTalkHammer = 6;
    static constexpr int kTalkItem = 11;
    static constexpr int kTalkCongratulation = 12;
    static constexpr int kTalkFinish = 13;

    Ref<GameObject> root;
    Ref<GameObject> lightCircle1;
    Ref<GameObject> lightCircle2;
    Ref<GameObject> fade;
    Ref<GameObject> pieceParent;
    Ref<GameObject> talkPanel;
    Ref<Text> talkLabel;
    Ref<GameObject> guidedFirst;
    Ref<GameObject> guidedSecond;
    std::vector<Ref<GameObject>> tourClassic;
    std::vector<Ref<GameObject>> tourLevel;
    std::vector<Ref<GameObject>> itemButtons;
    Ref<GameObject> finger;
    Ref<GameObject> bubble;
    Ref<PlayableDirector> circleTimeline;

    bool guiding = false;
    bool playerTurn = false;
    int32_t currentStep = 0;
    int32_t talkStep = 0;
    // The step a stored value outside 0..4 resumes at.
    int32_t resumeStep = 0;
    Sequence fingerLoop;
    Sequence bubbleLoop;
    Sequence itemFingerLoop;

    // True while a tutorial or the new-item guidance runs in this scene.
    static bool running();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void startIfDue();
    void loadStep();
    void checkStepDone();
    void beginTutorial();
    void levelTutorial();
    void classicTutorial();
    void say(bool explain);
    void hideTalk();
    void nextTalk();
    void step0();
    void step1();
    void step2();
    void step3();
    void step4();
    void markerStep();
    // The new-item guidance for item button i (0 hammer .. 3 rocket).
    void newItemTutorial(int i);
    // Forgets every saved value and starts the game again.
    void resetProgress();

    // Step texts and explanation texts by mode (level mode when `level`).
    static std::string stepText(int step, bool level);
    static std::string talkText(int talk, bool level);
    // Heights of the speech bubble (design pixels from the bottom) when it
    // moves out of the way of the guided pieces.
    // Sorting orders of the tutorial's world pictures: the dimming over the
    // pieces (orders 0 to 3) and their effects, then the guided pieces,
    // lifted over it by kGuidedLift while they are shown, the light circles,
    // the tap bubble and the finger.
    static constexpr int kFadeOrder = 45;
    static constexpr int kGuidedLift = kFadeOrder + 1;
    static constexpr int kCircleOrder = 50;
    static constexpr int kBubbleOrder = 52;
    static constexpr int kFingerOrder = 55;
    static constexpr float kTalkHighY = 560;
    static constexpr float kTalkLowY = 200;

    // The "FristGuidance" value written when the tutorial of a mode ends.
    static int finishedValue(int stored, bool level);

protected:
    void bindNames() override;

private:
    bool levelMode() const;
    bool blocked() const;
    Button* talkButton() const;
    void setTalkHandler(void (Tutorial::*handler)());
    void pointAt(GameObject* target);
    void advanceStep();
    void closeStep();
    void finish();
    void storeStep(int step);
    void showText(const std::string& text);
    void placeTalk(const Ref<GameObject>& near);
    static void rise(const Ref<GameObject>& obj, float units, float duration);
    static void slideRect(const Ref<GameObject>& obj, float to, float duration);
    // How far under its place the item bar waits and goes (design pixels).
    static constexpr float kItemBarDrop = 80;
    static bool guidedPairReady(size_t needed);

    Routine showGuidedSwap();
    Routine highlight(Ref<GameObject> target);
    Routine showItemBar();
    Routine startItemStep();
    Routine dropItemBar();
    Routine guideNewItem(int i);

    // Whether the guided pieces are lifted over the dimming.
    bool guidedLit_ = false;
    void liftGuided(bool lift);

    Vec2 talkHome_{};
    bool talkHomeKnown_ = false;
};

}  // namespace zs

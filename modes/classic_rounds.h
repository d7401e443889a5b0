#pragma once

#include <limits>
#include <string>

#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "session/stored_names.h"

namespace zs {

class Text;
class Slider;
class Image;
struct ClassicSnapshot;

// Classic mode: rounds with rising targets, a bonus animal that scores
// double, and the award of each round (every piece of an animal cleared, or
// on every fifth round once a level is won, an item from the award panel).
class ClassicRounds : public BehaviourT<ClassicRounds> {
public:
    static inline Ref<ClassicRounds> instance;
    // Round N ends when the total score reaches N times this.
    static constexpr int kRoundScore = 550;
    // The last round: its target is the largest multiple of kRoundScore an
    // int holds.
    static constexpr int kMaxRound = std::numeric_limits<int>::max() / kRoundScore;

    int roundNumber = 1;
    Ref<Text> roundText;
    Ref<Text> roundTip;
    Ref<Text> targetText;
    Ref<Slider> slider;
    int bonusAnimal = -1;
    Ref<Image> bonusAnimalImage;
    // Where destroyed bonus animals fly to.
    Ref<GameObject> bonusAnimalTarget;
    int awardAnimal = -1;
    Ref<Image> awardImage;
    bool awardsItem = false;
    int awardItemIndex = 0;
    bool changingRound = false;
    bool awardPanelOpen = false;
    Ref<GameObject> awardChoiceIcon1;
    Ref<GameObject> awardChoiceIcon2;
    Ref<Text> awardCount1;
    Ref<Text> awardCount2;
    Ref<GameObject> bannerFade;
    Ref<GameObject> hammerButton;
    Ref<GameObject> columnBombButton;
    Ref<GameObject> rowLightningButton;
    Ref<GameObject> rocketButton;
    Ref<GameObject> hourglassButton;

    void Awake() override;
    void Start() override;

    void showClassicItems();
    void nextRound();
    void updateTarget();
    void giveRoundAward();
    void drawAwardItem();
    void openAwardPanel();
    void takeAward();
    void takeDoubleAward();
    void giveAwardItem(bool doubled);
    // True when the piece is the round's bonus animal.
    bool isBonusAnimal(const GameObject* obj) const;
    void keepBestScore();

    Routine slideRoundBanner();
    Routine clearAwardAnimal(int type, Vec3 pos);
    Routine popItemButton(Ref<GameObject> item);

    // The item count key and the button of an award icon name; false when
    // the name is none of the five items.
    bool awardItemFor(const std::string& iconName, std::string& key, Ref<GameObject>& button) const;

    // The game as it stands, for the save kept across starts
    // (modes/saved_game.h); meant for a board at rest.
    ClassicSnapshot captureSnapshot() const;
    // Deals a saved game again: its board, round, score, bonus and award.
    // False, with a fault, when this board cannot take it (another cell
    // layout); nothing is changed then.
    bool restoreSnapshot(const ClassicSnapshot& snapshot, std::string& fault);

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

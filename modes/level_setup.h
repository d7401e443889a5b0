#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"

namespace zs {

class Piece;
class GoalSlot;
class Text;

// level-mode controller of the play scene (present in both modes): arranges
// the interface for the mode, picks the background and cell styles, turns
// special map cells into layered and frozen pieces, applies every hit on
// them and wins the level once all its goals are complete.
class LevelSetup : public BehaviourT<LevelSetup> {
public:
    static inline Ref<LevelSetup> instance;

    // Time a hit layered piece keeps its face hidden under the hit animation.
    static constexpr float kHitHideTime = 0.7f;
    // Opacity lost by the ice of a frozen piece at each hit.
    static constexpr float kIceStep = 0.33f;
    // The visual scale of a piece's face at rest, and of a special face.
    static constexpr float kFaceScale = 1.0f;
    static constexpr float kSpecialFaceScale = 0.9f;

    // Goal slots, in the order destroyed pieces are offered to them.
    std::vector<Ref<GoalSlot>> goalSlots;
    Ref<GameObject> pieceDeathEffect;
    bool complete = false;
    // Hit animations by piece type - 102 (types 102 to 106).
    std::vector<Ref<GameObject>> cellAnimations;
    // The animal shown in the ice of a frozen piece (child "render").
    Ref<GameObject> frozenAnimal;
    // Goal slots of codes 7 (layered) and 8 (frozen), when the level has them.
    Ref<GoalSlot> layeredGoal;
    Ref<GoalSlot> frozenGoal;
    int backgroundStyle = 0;
    int gridStyle = 0;

    Ref<GameObject> itemBar;
    Ref<GameObject> itemBarCompanion;
    Ref<GameObject> goalPanel;
    Ref<GameObject> classicPanel;
    Ref<GameObject> energyTank;
    Ref<GameObject> levelText;
    Ref<GameObject> scoreText;
    Ref<GameObject> bestText;
    Ref<GameObject> clockBar;
    Ref<GameObject> awardPanel;

    // Item unlock and showcase.
    std::vector<Ref<GameObject>> itemButtons;
    // Item icons by award index; their names identify the classic award.
    std::vector<SpriteRef> itemIcons;
    Ref<GameObject> showcasePicture;
    Ref<GameObject> showcasePanel;
    Ref<Text> showcaseText;
    bool showcaseTapped = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void settleBoard();
    void pickStyles();
    void placeSpecialPieces();
    void findSpecialGoals();
    // One hit on a special piece (type 100 or above).
    void hitSpecial(Piece* piece);
    // The change a hit makes to a special piece.
    void applyHit(Piece* piece);
    // Turns a piece into a random animal of the level, popping from a dot.
    void turnIntoAnimal(Piece* piece);
    // Turns a piece into the animal of type n - 1 (n read from a sprite name).
    void turnIntoAnimal(Piece* piece, int n);
    void checkWin();
    void winLevel();
    // level mode: offers a destroyed piece to the visible goal slots in
    // goalSlots order; true when one counted it (the piece's
    // goalIcon is then set). Called by the piece's destruction.
    bool offerToGoals(Piece* piece);

    // Item unlocking: arms the showcase flags (level-mode start-up); shows
    // the buttons the highest level won unlocks and runs the showcase check
    // (start-up, end of the tutorial); the showcase check; the showcase of
    // item button i; the showcase panel's tap to continue.
    void armShowcases();
    void showUnlockedItems();
    void checkShowcase();
    Routine runShowcase(int i);
    void continueShowcase();

    // Styles of a level number: {background, grid}; nothing above 100.
    static bool stylesFor(int level, int& background, int& grid);

    // Number of hits taken so far (tests and the scenario dump).
    int hitCount = 0;

protected:
    void bindNames() override;

private:
    Routine showFaceLater(Ref<Piece> piece);
    void checkRunThrough(Piece* piece);
    void findByName(Ref<GameObject>& field, const char* name);
    static void show(const Ref<GameObject>& obj, bool on);

    // The showcase picture's size and place as the scene gives them.
    Vec2 showcaseSize_{};
    Vec2 showcaseHome_{};
};

}  // namespace zs

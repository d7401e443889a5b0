/*
 * Checks how the score keeper turns destroyed pieces into points, combo steps, tank energy and
 * short-lived effect objects. The tests feed it by calling its methods directly, and only after
 * untilPlaying, because points count in the Playing state alone. addScore changes the game's score
 * at once, whereas the score text, the tank's fill and the effects take several frames, so the
 * tests step time before they check those. Mode 1 fills the tank and mode 0 does not.
 */
#include "board/piece.h"
#include "modes/classic_rounds.h"
#include "platform/animation/animation.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/widgets.h"
#include "play_fixture.h"
#include "services/ad_token_dropper.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

class ScoreTest : public PlayTest {
protected:
    // Scores a run of `count` pieces in one frame, as the destruction of a
    // run does.
    void scoreRun(int count, bool isNew) {
        // No frame passes between the calls, so the pieces count as one run. The null piece has no
        // type to match, which leaves isNew to decide between 10 and 20 points.
        for (int i = 0; i < count; ++i) fx().addScore({0, 0, 0}, nullptr, isNew);
    }
    std::vector<std::string> floatingNumbers() {
        std::vector<std::string> out;
        // A number is a child of the effects parent whose own first child carries a TextMesh;
        // other effects are skipped. The result keeps child order, so the oldest number comes
        // first.
        for (Transform* t : fx().parent->transform().children())
            if (t->childCount() > 0)
                if (auto* m = t->getChild(0)->gameObject()->getComponent<TextMesh>())
                    out.push_back(m->text);
        return out;
    }
};

TEST_F(ScoreTest, LevelModeRunsScoreTenOrTwentyAPiece) {
    struct Case {
        int pieces;
        bool bonus;
        int points;
    };
    // Three pieces at 10 make 30; with the bonus, four at 20 make 80 and five make 100.
    for (Case c : {Case{3, false, 30}, Case{4, true, 80}, Case{5, true, 100}}) {
        SCOPED_TRACE(c.pieces);
        start("PlayControlsOnly", 1);
        untilPlaying();
        scoreRun(c.pieces, c.bonus);
        EXPECT_EQ(CurrentGame::instance->score, c.points);
        // The score text trails the score, so it is read only after this wait.
        d().seconds(0.6f);
        EXPECT_EQ(fx().scoreText->text, std::to_string(c.points));
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(ScoreTest, NothingIsAddedUnlessPlaying) {
    start("PlayControlsOnly", 1);
    untilPlaying();
    // The state changes after play has begun, so it alone can be what stops the points.
    session().playState = PlayState::Won;
    scoreRun(3, false);
    EXPECT_EQ(CurrentGame::instance->score, 0);
}

TEST_F(ScoreTest, ClassicBonusAnimalScoresAndFloatsTwenty) {
    start("PlayControlsOnly", 0);
    untilPlaying();
    // Type 4 matches the bonus animal and earns 20, type 2 earns 10, together 30, although both
    // calls pass false for isNew.
    ClassicRounds::instance->bonusAnimal = 4;
    GameObject* piece = Engine::get().createObject(kPieceObject);
    piece->addComponent<Piece>()->data.type = 4;
    GameObject* other = Engine::get().createObject(kPieceObject);
    other->addComponent<Piece>()->data.type = 2;
    fx().addScore({1, 1, 0}, piece, false);
    fx().addScore({1, 1, 0}, other, false);
    EXPECT_EQ(CurrentGame::instance->score, 30);
    auto numbers = floatingNumbers();
    EXPECT_EQ(numbers, (std::vector<std::string>{"20", "10"}));
    d().seconds(0.6f);
    EXPECT_TRUE(floatingNumbers().empty());
}

TEST_F(ScoreTest, ComboTextShowsTheCountPlusOne) {
    start("PlayControlsOnly", 1);
    untilPlaying();
    fx().addCombo();
    // Without this the ticker would end the combo before the text is read, since no destroyed
    // piece has kept it alive yet.
    fx().keepCombo();
    d().frames(1);
    EXPECT_EQ(fx().comboText->text, "Combo \u00d72");
    EXPECT_TRUE(fx().comboText->enabled);
    // No points yet: the plus text is never "+0".
    EXPECT_EQ(fx().comboPointsText->text, "");
    scoreRun(3, false);
    d().frames(1);
    EXPECT_EQ(fx().comboPointsText->text, "+30");
    d().seconds(2.1f);
    EXPECT_EQ(fx().comboCount, 0);
    // An ended combo shows its plain count of 0 instead of the count plus one, and the text is
    // hidden.
    EXPECT_EQ(fx().comboText->text, "Combo \u00d70");
    EXPECT_FALSE(fx().comboText->enabled);
}

TEST_F(ScoreTest, AdvertTokenStartsWhenTheComboReachesThreeOnly) {
    start("PlayControlsOnly", 1);
    untilPlaying();
    AdTokenDropper& tokens = *AdTokenDropper::instance;
    // A value other than zero makes the reset at step 3 visible. Steps 4 to 6 then check that a
    // growing combo starts no second token.
    tokens.adTokenTimer = 30;
    for (int step = 1; step <= 6; ++step) {
        fx().addCombo();
        EXPECT_EQ(tokens.adTokenDrops, step >= 3 ? 1 : 0) << step;
        if (step == 3) {
            EXPECT_FLOAT_EQ(tokens.adTokenTimer, 0.0f);
        }
    }
}

TEST_F(ScoreTest, FourteenRunsOfThreeFillTheTank) {
    start("PlayControlsOnly", 1);
    untilPlaying();
    for (int run = 1; run <= 13; ++run) {
        scoreRun(3, false);
        d().seconds(0.5f);
    }
    // At 1/42 a piece, 13 runs make 39/42, about 0.93; the last run brings the missing 3/42.
    EXPECT_LT(fx().energyTank->fillAmount, 1.0f);
    scoreRun(3, false);
    int framesToFull = 0;
    while (fx().energyTank->fillAmount < 1.0f && framesToFull < 60) {
        d().frames(1);
        ++framesToFull;
    }
    EXPECT_GE(fx().energyTank->fillAmount, 1.0f);
    // The cast does not start in the frame that fills the tank but within the next two.
    EXPECT_EQ(fx().castCount, 0);
    d().frames(2);
    EXPECT_EQ(fx().castCount, 1);
}

TEST_F(ScoreTest, PiecesDestroyedOneAtATimeFillTheTankAtTheThirtyNinth) {
    // Each piece's 1/42 flows in as eleven steps of 1/420 in 32-bit floats.
    start("PlayControlsOnly", 1);
    untilPlaying();
    int piece = 0;
    while (fx().energyTank->fillAmount < 1.0f && piece < 60) {
        ++piece;
        fx().addScore({0, 0, 0}, nullptr, false);
        // The result depends on the flows staying separate: the same 39 pieces scored in runs of
        // three leave the tank short.
        d().frames(15);
        // Each piece's energy has flowed in before the next one.
        if (fx().energyTank->fillAmount < 1.0f) {
            ASSERT_FALSE(fx().energyFlowing) << piece;
        }
    }
    // 38 pieces make 38 x 11 = 418 steps, short of the 420 that fill the tank; the next makes 429.
    EXPECT_EQ(piece, 39);
}

TEST_F(ScoreTest, ClassicModeHasNoEnergy) {
    start("PlayControlsOnly", 0);
    untilPlaying();
    // Sixty pieces, more than the 42 shares of a full tank in level mode.
    for (int run = 0; run < 20; ++run) scoreRun(3, true);
    d().seconds(1);
    EXPECT_FLOAT_EQ(fx().energyTank->fillAmount, 0.0f);
}

TEST_F(ScoreTest, BeamPointsAtItsTargetAndGoesAfterItsFlight) {
    start("PlayControlsOnly", 1);
    untilPlaying();
    // Angles are in degrees, counterclockwise from the positive x axis: up and right is 45,
    // straight left is 180.
    EXPECT_FLOAT_EQ(ScoreKeeper::beamAngle({0, 0, 0}, {1, 1, 0}), 45.0f);
    EXPECT_NEAR(ScoreKeeper::beamAngle({1, 1, 0}, {0, 1, 0}), 180.0f, 1e-4);
    Ref<GameObject> beam(fx().shootBeam({0, 0, 0}, {1, 1, 0}));
    ASSERT_TRUE(beam);
    EXPECT_FLOAT_EQ(beam->transform().rotation(), 45.0f);
    d().seconds(0.35f);
    ASSERT_TRUE(beam);
    EXPECT_GT(beam->transform().position().x, 0.7f);
    d().seconds(0.1f);
    // The Ref turns false once its object is destroyed, so it can still be asked after the flight.
    EXPECT_FALSE(beam);
}

TEST_F(ScoreTest, StarWinBurstGrowsToTheMiddleAndFades) {
    start("PlayControlsOnly", 1);
    untilPlaying();
    fx().showStarWin({1, 2, 0});
    Ref<GameObject> burst(
        fx().parent->transform().getChild(fx().parent->transform().childCount() - 1)->gameObject());
    ASSERT_TRUE(burst);
    ASSERT_TRUE(burst->getComponent<Animation>()->isPlaying(kStarWinClip));
    d().seconds(0.5f);
    // Halfway through a flight of one second from x = 1 to 0. At 0.95 s, y has come from 2 to
    // about 2 x 0.05 = 0.1, inside the tolerance below.
    EXPECT_NEAR(burst->transform().localPosition().x, 0.5f, 0.05f);
    d().seconds(0.45f);
    ASSERT_TRUE(burst);
    EXPECT_NEAR(burst->transform().localScale().x, 3.0f, 0.15f);
    EXPECT_NEAR(burst->transform().localPosition().y, 0.0f, 0.15f);
    auto* face = burst->transform().getChild(0)->gameObject()->getComponent<SpriteRenderer>();
    EXPECT_LT(face->color.a, 0.1f);
    d().seconds(0.1f);
    EXPECT_FALSE(burst);
}

TEST_F(ScoreTest, EffectsAreReachableByName) {
    start("PlayControlsOnly", 1);
    untilPlaying();
    size_t before = fx().parent->transform().childCount();
    EXPECT_TRUE(fx().callByName("BombEffect", Arg(Vec3{1, 2, 0})));
    EXPECT_TRUE(fx().callByName("ThunderLine", Arg(Vec3{1, 2, 0})));
    // Each name adds one object under the parent, and both are gone after about a second.
    EXPECT_EQ(fx().parent->transform().childCount(), int(before) + 2);
    d().seconds(1.05f);
    EXPECT_EQ(fx().parent->transform().childCount(), int(before));
}

}  // namespace
}  // namespace zs::test

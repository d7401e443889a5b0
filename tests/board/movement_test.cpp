/*
 * Checks how pieces change place and leave the board, and what the player sees meanwhile. Board
 * state and picture move at different speeds: falling and destruction update the slots within the
 * call, while the object slides, bounces or disappears over later frames. The tests therefore look
 * at the slots straight after a call and step the driver before looking at the object. Colliders
 * are switched off while a piece falls or is being destroyed, and clips are read back from the
 * history of the piece's visual.
 */
#include <gtest/gtest.h>

#include "board/piece_clips.h"
#include "board/piece_motion.h"
#include "board_only_fixture.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

using MovementTest = BoardOnlyTest;

// Neighbouring pieces differ in both directions, so no run exists to disturb a movement test.
const std::vector<std::string> kPlainRows = {"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3",
                                             "4 5 6 1 2 3 4", "5 6 1 2 3 4 5", "6 1 2 3 4 5 6",
                                             "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3"};

// Gives an empty string when there is no holder, no clip player or no clip played yet, so a
// comparison fails instead of crashing.
std::string lastClip(GameObject* holder) {
    auto* c = holder ? holder->getComponent<PieceClips>() : nullptr;
    return c && !c->history().empty() ? c->history().back() : "";
}

// Both boards have free slots in column 0, and the tests differ in what lies on the way. In the
// first, the piece passes the special one in row 2 and lands in row 1, above the hole in row 0. In
// the second, the lock in row 2 ends the fall in row 3, although rows 1 and 0 are empty.
TEST_F(MovementTest, FallPassesHolesAndSpecialPiecesAndStopsAtALock) {
    struct Case {
        const char* what;
        std::vector<std::string> map;
        std::vector<std::string> board;  // column 0 matters
        int fromY, toY;
    };
    const Case cases[] = {
        {"hole, gap, special",
         {"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
          "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "0 1 1 1 1 1 1"},
         {". 2 3 4 5 6 1", ". 3 4 5 6 1 2", ". 4 5 6 1 2 3", ". 5 6 1 2 3 4", ". 6 1 2 3 4 5",
          "1 1 2 3 4 5 6", "L2 2 3 4 5 6 1", ". 3 4 5 6 1 2", "# 4 5 6 1 2 3"},
         3,
         1},
        {"lock",
         {"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
          "1 1 1 1 1 1 1", "14 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1"},
         {". 2 3 4 5 6 1", ". 3 4 5 6 1 2", ". 4 5 6 1 2 3", ". 5 6 1 2 3 4", "1 6 1 2 3 4 5",
          ". 1 2 3 4 5 6", "5 2 3 4 5 6 1", ". 3 4 5 6 1 2", ". 4 5 6 1 2 3"},
         4,
         3},
    };
    for (const auto& c : cases) {
        build(codeRows(c.map));
        put(c.board);
        Piece* p = at(0, c.fromY);
        ASSERT_NE(p, nullptr) << c.what;
        p->fall();
        // No frame has run since the call, so the slot table and the piece's own slot must already
        // agree.
        EXPECT_EQ(at(0, c.toY), p) << c.what;
        EXPECT_EQ(at(0, c.fromY), nullptr) << c.what;
        EXPECT_EQ(p->data.slot, Vec2(0, c.toY)) << c.what;
    }
}

TEST_F(MovementTest, AFallFromTwelveToFiveAtSpeedEightTakesSevenEighths) {
    build(plainMap());
    put(kPlainRows);
    Piece* p = at(2, 5);
    GameObject* obj = p->gameObject();
    // Only the object is lifted; the piece keeps its slot (2, 5), the place it falls back to.
    obj->transform().setLocalPosition({2, 12, 0});
    p->startRoutine(PieceMotion::fallTo(obj, Vec2(2, 5), 8));
    // The routine runs its first part as soon as it is started, so the collider is off before any
    // frame.
    EXPECT_FALSE(obj->getComponent<Collider2D>()->enabled);
    int frames = 0;
    // The comparison is exact, so the motion has to end on the target itself and not just near it.
    // The limit of 200 frames stops the loop if it never arrives.
    while (obj->transform().localPosition() != Vec3(2, 5, 0) && frames < 200) {
        d().frames(1);
        ++frames;
    }
    // Seven units at speed 8 take 0.875 s, or 52.5 frames at 60 per second, with two frames
    // allowed either way.
    EXPECT_NEAR(frames / 60.0, 7.0 / 8.0, 2.0 / 60);
    EXPECT_EQ(obj->transform().localPosition(), Vec3(2, 5, 0));
    EXPECT_EQ(lastClip(p->render->gameObject()), kBounceClip);
    d().seconds(0.25f);
    // The collider comes back a little after landing, within the quarter second given here.
    EXPECT_TRUE(obj->getComponent<Collider2D>()->enabled);
}

TEST_F(MovementTest, RefusedSwapsBounceTowardsEachOther) {
    build(plainMap());
    put(kPlainRows);
    struct Case {
        int ax, ay, bx, by;
        const char* a;
        const char* b;
    };
    // Each piece bounces towards its partner, so the clips are opposites: with b above a, a goes
    // up and b goes down. The slots do not change, which lets both cases start from (3, 4).
    const Case cases[] = {{3, 4, 3, 5, kMoveBackUpClip, kMoveBackDownClip},
                          {3, 4, 4, 4, kMoveBackRightClip, kMoveBackLeftClip}};
    for (const auto& c : cases) {
        Piece* a = at(c.ax, c.ay);
        Piece* b = at(c.bx, c.by);
        a->playMoveBack(b->gameObject());
        b->playMoveBack(a->gameObject());
        EXPECT_EQ(lastClip(a->render->gameObject()), c.a);
        EXPECT_EQ(lastClip(b->render->gameObject()), c.b);
    }
}

TEST_F(MovementTest, StopHintOnlyActsOnAPlayingHint) {
    build(plainMap());
    put(kPlainRows);
    Piece* p = at(1, 1);
    GameObject* visual = p->render->gameObject();
    // An arbitrary angle that would be lost if stopHint reset the visual without a hint playing.
    visual->transform().setLocalRotation(12);
    p->stopHint();
    EXPECT_EQ(visual->transform().localRotation(), 12);
    p->showHint();
    p->stopHint();
    EXPECT_EQ(visual->transform().localRotation(), 0);
    EXPECT_FALSE(visual->getComponent<Animation>()->enabled());
}

TEST_F(MovementTest, SlideToMovesAndSwitchesThePlayerOff) {
    build(plainMap());
    put(kPlainRows);
    GameObject* obj = at(0, 0)->gameObject();
    // The target has only x and y, so the depth of 0.5 must come through the slide unchanged.
    obj->transform().setLocalPosition({0, 0, 0.5f});
    PieceMotion::slideTo(obj, Vec2(1, 0), 0.2f);
    d().seconds(0.1f);
    EXPECT_NEAR(obj->transform().localPosition().x, 0.5f, 0.05f);
    d().seconds(0.15f);
    EXPECT_EQ(obj->transform().localPosition(), Vec3(1, 0, 0.5f));
    EXPECT_FALSE(obj->getComponent<Animation>()->enabled());
}

TEST_F(MovementTest, DestructionFreesTheSlotAtOnceAndTheObjectSoonAfter) {
    build(plainMap());
    put(kPlainRows);
    Piece* p = at(3, 3);
    Ref<GameObject> obj(p->gameObject());
    // Lets the countdown drop below five first; otherwise a value near five at the end would not
    // show that it was restarted.
    d().seconds(1.0f);
    float before = moveFinder().hintCountdown();
    ASSERT_LT(before, 5.0f);
    p->startDestruction();
    EXPECT_EQ(at(3, 3), nullptr);
    EXPECT_FALSE(obj->getComponent<Collider2D>()->enabled);
    int frames = 0;
    // The reference turns empty once the object is destroyed, which ends the loop.
    while (obj && frames < 60) {
        d().frames(1);
        ++frames;
    }
    // 0.2 s, then the score, combo and hint steps one frame apart.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 12 + 4);
    EXPECT_NEAR(moveFinder().hintCountdown(), 5.0f, 0.1f);
}

TEST_F(MovementTest, PowerMarkerMeansExactlyOneChildUnderTheVisual) {
    build(plainMap());
    put({"1* 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 2 3 4 5",
         "6 1 2 3 4 5 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3"});
    EXPECT_TRUE(at(0, 8)->hasPowerMarker());
    EXPECT_FALSE(at(1, 8)->hasPowerMarker());
    GameObject* visual = at(0, 8)->render->gameObject();
    // A second child makes the count two, and the piece no longer counts as marked.
    Engine::get().createObject("second", &visual->transform());
    EXPECT_FALSE(at(0, 8)->hasPowerMarker());
}

}  // namespace
}  // namespace zs::test

/*
 * Drives tweens through simulated frames and checks the values they leave on objects, components
 * and callbacks. Tests start a tween or a sequence, step the engine with frames(), then read the
 * property back; 60 frames make one second, so the expected values follow from frame counts.
 * Running tweens belong to the engine as a whole, not to a test's handles: activeCount() and
 * killAll() see them all, and engine().reset() drops them. Loops over cases therefore reset the
 * engine before creating the next object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/engine_fixture.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets.h"

namespace zs {
namespace {

class TweenTest : public test::EngineTest {
protected:
    GameObject* object(const char* name = "o") { return engine().createObject(name); }
    // Reads the position relative to the parent, so it matches moveLocal; for a child object it
    // would differ from what Tween::move aims at.
    static float x(GameObject* o) { return o->transform().localPosition().x; }
};

TEST_F(TweenTest, MoveReachesTargetOnTheLastFrameOfItsDuration) {
    GameObject* o = object();
    o->transform().setPosition({1, 1, 0});
    int completed = 0;
    TweenHandle h = Tween::move(o, {3, 5, 0}, 0.2f).onComplete([&] { ++completed; });
    // Half of the 12 frames: x = 1 + (3 - 1) * 0.5 = 2 and y = 1 + (5 - 1) * 0.5 = 3.
    frames(6);
    EXPECT_NEAR(o->transform().position().x, 2, 1e-4);
    EXPECT_NEAR(o->transform().position().y, 3, 1e-4);
    EXPECT_TRUE(h.isPlaying());
    // Frame 11, one short of the end: completion must not come early through rounding of the
    // summed frame times.
    frames(5);
    EXPECT_EQ(completed, 0);
    frames(1);  // 12 frames = 0.2 s
    EXPECT_EQ(o->transform().position(), (Vec3{3, 5, 0}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.isPlaying());
    // Frames past the end must neither call onComplete again nor keep the finished tween in the
    // active count.
    frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::activeCount(), 0);
}

// With the parent at x = 10, the world move brings a to world x 1 (local -9), while the local move
// brings b to local x 1, which is world 11.
TEST_F(TweenTest, WorldMoveOfAChildAndLocalMoveDiffer) {
    GameObject* parent = object("parent");
    parent->transform().setPosition({10, 0, 0});
    GameObject* a = engine().createObject("a", &parent->transform());
    GameObject* b = engine().createObject("b", &parent->transform());
    Tween::move(a, {1, 0, 0}, 0.1f);
    Tween::moveLocal(b, {1, 0, 0}, 0.1f);
    frames(6);
    EXPECT_NEAR(a->transform().position().x, 1, 1e-4);
    EXPECT_NEAR(b->transform().position().x, 11, 1e-4);
}

TEST_F(TweenTest, EaseShapesTheProgress) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // Halfway through a linear move the progress is 0.5; InQuad squares it to 0.25, and OutQuad
    // mirrors that to 1 - 0.25 = 0.75. The distance is 1, so x equals the eased progress.
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::InQuad, 0.25f}, Case{Ease::OutQuad, 0.75f},
                   Case{Ease::InOutQuad, 0.5f}}) {
        engine().reset();
        GameObject* o = object();
        Tween::moveLocal(o, {1, 0, 0}, 1.0f).setEase(c.ease);
        frames(30);
        EXPECT_NEAR(x(o), c.atHalf, 1e-3) << static_cast<int>(c.ease);
    }
    // These curves are checked at their ends alone: whatever they do in between, a tween has to
    // begin on its start value and end on its target.
    for (Ease e :
         {Ease::OutBack, Ease::OutBounce, Ease::InOutBack, Ease::OutElastic, Ease::InSine}) {
        EXPECT_NEAR(evaluateEase(e, 0), 0, 1e-5);
        EXPECT_NEAR(evaluateEase(e, 1), 1, 1e-5);
    }
    // Eased progress is not clamped to 0..1, so code that applies it must cope with values beyond
    // the target.
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueWhenItEnds) {
    GameObject* o = object();
    Tween::moveLocal(o, {2, 0, 0}, 0.5f).setDelay(0.5f);
    frames(15);
    EXPECT_EQ(x(o), 0);
    o->transform().setLocalPosition({1, 0, 0});  // moved while the tween waits
    // Frame 45 is 0.25 s into a 0.5 s move that starts from 1: 1 + (2 - 1) * 0.5 = 1.5. A start
    // value read when the tween was created would give 1.0 instead.
    frames(15 + 15);                             // 0.25 s into the move
    EXPECT_NEAR(x(o), 1.5f, 1e-3);
    frames(15);
    EXPECT_EQ(x(o), 2);
}

TEST_F(TweenTest, FromOverridesTheStartValue) {
    GameObject* o = object();
    auto* image = o->addComponent<Image>();
    // The image is opaque already, so without from() this fade would have nothing to change;
    // starting from 0 it stands at 0.5 after 30 of 60 frames.
    Tween::fade(image, 1, 1).from(0.0f);
    frames(30);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3);
}

// Tweens of different properties run side by side on one object, and two of them even on one
// image, without replacing each other.
TEST_F(TweenTest, PropertyTweensMoveTheirProperty) {
    GameObject* o = object();
    auto* sprite = o->addComponent<SpriteRenderer>();
    auto* image = o->addComponent<Image>();
    auto* group = o->addComponent<CanvasGroup>();
    // Starts the fill empty so that the tween to 1 has a distance to cover and reads 0.5 halfway.
    image->fillAmount = 0;
    Tween::scale(o, 3.0f, 0.5f);
    Tween::rotateLocal(o, -360, 0.5f);
    Tween::fade(sprite, 0, 0.5f);
    Tween::color(image, Color{0, 0, 0, 1}, 0.5f);
    Tween::fill(image, 1, 0.5f);
    Tween::fade(group, 0.5f, 0.5f);
    // Halfway in each: scale 1 to 3 gives 2, alpha 1 to 0 gives 0.5, and the group's alpha 1 to
    // 0.5 gives 0.75.
    frames(15);
    EXPECT_NEAR(o->transform().localScale().y, 2, 1e-3);
    EXPECT_NEAR(o->transform().localRotation(), -180, 1e-2);  // no wrapping
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-3);
    EXPECT_NEAR(image->color.r, 0.5f, 1e-3);
    EXPECT_NEAR(image->fillAmount, 0.5f, 1e-3);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-3);
    frames(15);
    EXPECT_EQ(o->transform().localScale(), (Vec3{3, 3, 3}));
    // The angle is kept as a plain number: a full turn ends on -360 and is not folded back to 0.
    EXPECT_EQ(o->transform().localRotation(), -360);
}

TEST_F(TweenTest, NumberTweenReportsEveryValue) {
    std::vector<float> values;
    Tween::number(0, 500, 0.5f, [&](float v) { values.push_back(v); });
    // The tween lasts 30 frames and reports once per frame, with no extra call for the start
    // value. Index 14 is thus the 15th frame, halfway at 250, and the 10 frames after the end add
    // nothing.
    frames(40);
    ASSERT_EQ(values.size(), 30u);
    EXPECT_NEAR(values[14], 250, 1e-2);
    EXPECT_EQ(values.back(), 500);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    // The loop count is the total number of passes, 30 frames each, and -1 repeats without end.
    // Yoyo runs every second pass backwards: at frame 40 it is 10 frames into the way back, 1 -
    // 10/30 = 2/3. An even number of yoyo passes ends on 0, an odd number on 1. Frame 615 is 20
    // whole passes plus 15 frames, hence 0.5.
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float expected;
        bool finished;
    };
    // A 0.5 s move from 0 to 1.
    const Case cases[] = {
        {2, LoopType::Restart, 15, 0.5f, false},  {2, LoopType::Restart, 45, 0.5f, false},
        {2, LoopType::Restart, 60, 1.0f, true},   {2, LoopType::Yoyo, 45, 0.5f, false},
        {2, LoopType::Yoyo, 40, 2 / 3.0f, false}, {2, LoopType::Yoyo, 60, 0.0f, true},
        {3, LoopType::Yoyo, 90, 1.0f, true},      {-1, LoopType::Restart, 615, 0.5f, false},
        {-1, LoopType::Yoyo, 630, 1.0f, false},   {-1, LoopType::Yoyo, 600, 0.0f, false},
    };
    for (const Case& c : cases) {
        engine().reset();
        GameObject* o = object();
        int completed = 0;
        TweenHandle h =
            Tween::moveLocal(o, {1, 0, 0}, 0.5f).setLoops(c.loops, c.type).onComplete([&] {
                ++completed;
            });
        frames(c.frames);
        SCOPED_TRACE(std::to_string(c.loops) + " loops, " + std::to_string(c.frames) + " frames");
        EXPECT_NEAR(x(o), c.expected, 1e-3);
        EXPECT_EQ(h.isPlaying(), !c.finished);
        // Completion belongs to the whole run, not to a pass, so an endless tween never reports
        // it.
        EXPECT_EQ(completed, c.finished ? 1 : 0);
    }
}

TEST_F(TweenTest, SequenceAppendJoinInsertAndCallbacksKeepTheirTimes) {
    GameObject* a = object("a");
    GameObject* b = object("b");
    std::vector<std::string> log;
    // Makes a callback that logs its name and the current frame. The name is captured by copy
    // because the parameter is gone by the time the callback runs; the log is captured by
    // reference and outlives the frames below.
    auto note = [&](std::string what) {
        return [&log, what] { log.push_back(what + "@" + std::to_string(Time::frameCount())); };
    };
    Sequence s = Tween::sequence();
    // append starts where the sequence ends so far, join starts together with the tween appended
    // before it, and insert takes an absolute time. The inserted move ends at 1 s as well, so it
    // does not lengthen the sequence.
    s.append(Tween::moveLocal(a, {1, 0, 0}, 0.5f))             // 0 .. 0.5
        .join(Tween::moveLocal(b, {0, 1, 0}, 0.25f))           // 0 .. 0.25
        .append(Tween::moveLocal(a, {2, 0, 0}, 0.5f))          // 0.5 .. 1
        .appendCallback(note("end"))                           // 1
        .insertCallback(0.25f, note("quarter"))                // 0.25
        .insert(0.75f, Tween::moveLocal(b, {0, 0, 0}, 0.25f))  // 0.75 .. 1
        .onComplete(note("complete"));
    EXPECT_FLOAT_EQ(s.duration(), 1.0f);

    frames(15);  // 0.25 s
    EXPECT_NEAR(x(a), 0.5f, 1e-3);
    EXPECT_NEAR(b->transform().localPosition().y, 1, 1e-4);
    frames(30);  // 0.75 s: the second move of a started from where the first ended
    EXPECT_NEAR(x(a), 1.5f, 1e-3);
    EXPECT_NEAR(b->transform().localPosition().y, 1, 1e-4);
    frames(15);  // 1 s
    EXPECT_EQ(x(a), 2);
    EXPECT_EQ(b->transform().localPosition().y, 0);
    frames(10);
    // Calls run by their time, not by the order they were added: "quarter" was added after "end"
    // but comes first. In the shared last frame the sequence's own callback runs before its
    // completion.
    EXPECT_EQ(log, (std::vector<std::string>{"quarter@15", "end@60", "complete@60"}));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(TweenTest, LoopingSequenceRewindsAndRepeatsItsCalls) {
    GameObject* a = object();
    int calls = 0, completed = 0;
    Sequence s = Tween::sequence();
    // The interval counts towards the pass: 0.5 s of move and 0.25 s of rest make 45 frames, with
    // the call at the very end.
    s.append(Tween::moveLocal(a, {1, 0, 0}, 0.5f))
        .appendInterval(0.25f)
        .appendCallback([&] { ++calls; })
        .setLoops(3)
        .onComplete([&] { ++completed; });
    frames(45);  // end of the first pass
    EXPECT_EQ(calls, 1);
    frames(15);  // 0.25 s into the second pass: the move started over from 0
    EXPECT_NEAR(x(a), 0.5f, 1e-3);
    // Frame 180, well past the three passes of 45 frames. The object stays at 1: the rewind
    // happens between passes, not after the last one.
    frames(120);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(x(a), 1);
}

TEST_F(TweenTest, EndlessYoyoSequenceKeepsGoingUntilKilled) {
    GameObject* finger = object();
    auto* image = finger->addComponent<Image>();
    Sequence s = Tween::sequence();
    s.append(Tween::moveLocal(finger, {1, 0, 0}, 1))
        .append(Tween::fade(image, 0, 1))
        .setLoops(-1, LoopType::Yoyo);
    // One pass is 120 frames, the move and then the fade. Frame 180 is 60 frames into the way
    // back, so the fade is undone and the move is not yet.
    frames(60 * 3);  // forwards, then back through the fade
    EXPECT_NEAR(image->color.a, 1, 1e-3);
    EXPECT_NEAR(x(finger), 1, 1e-3);
    frames(30);
    EXPECT_NEAR(x(finger), 0.5f, 1e-3);
    frames(60 * 10);
    EXPECT_TRUE(s.isPlaying());
    s.kill();
    float held = x(finger);
    frames(10);
    EXPECT_EQ(x(finger), held);
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
    GameObject* a = object("a");
    GameObject* b = object("b");
    int completedA = 0, completedB = 0;
    TweenHandle ha = Tween::moveLocal(a, {1, 0, 0}, 1).onComplete([&] { ++completedA; });
    TweenHandle hb = Tween::moveLocal(b, {1, 0, 0}, 1).onComplete([&] { ++completedB; });
    frames(30);
    // A plain kill leaves the value where it is and skips onComplete; kill(true) jumps to the
    // target and calls onComplete at once, before another frame runs.
    ha.kill();
    hb.kill(true);
    EXPECT_NEAR(x(a), 0.5f, 1e-3);
    EXPECT_EQ(x(b), 1);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(completedB, 1);
    frames(60);
    EXPECT_NEAR(x(a), 0.5f, 1e-3);
    EXPECT_EQ(completedB, 1);
    EXPECT_FALSE(ha.isPlaying());
    hb.kill(true);  // a second kill of a finished tween does nothing
    EXPECT_EQ(completedB, 1);
}

TEST_F(TweenTest, KillByObjectReachesTweensOfItsComponentsOnly) {
    GameObject* a = object("a");
    GameObject* b = object("b");
    auto* sprite = a->addComponent<SpriteRenderer>();
    Tween::moveLocal(a, {1, 0, 0}, 1);
    Tween::fade(sprite, 0, 1);
    TweenHandle other = Tween::moveLocal(b, {1, 0, 0}, 1);
    // A number tween is given no object of its own; setTarget ties it to a so that kill(a) and
    // isTweening(a) find it.
    Tween::number(0, 1, 1, [](float) {}).setTarget(a);
    EXPECT_TRUE(Tween::isTweening(a));
    // The three are the move, the fade on a's sprite and the number tween. No frame has run yet,
    // so position and alpha still hold their start values.
    EXPECT_EQ(Tween::kill(a), 3);
    EXPECT_FALSE(Tween::isTweening(a));
    frames(30);
    EXPECT_EQ(x(a), 0);
    EXPECT_EQ(sprite->color.a, 1);
    EXPECT_TRUE(other.isPlaying());
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensOnly) {
    GameObject* a = object("a");
    GameObject* b = object("b");
    Tween::moveLocal(a, {1, 0, 0}, 1);
    Tween::moveLocal(b, {1, 0, 0}, 1).setUnscaledTime();
    frames(30);
    Time::setTimeScale(0);
    // At time scale 0 frames still run: a stays at 0.5 while b gains 15 / 60 and reaches 0.75.
    frames(15);
    EXPECT_NEAR(x(a), 0.5f, 1e-3);
    EXPECT_NEAR(x(b), 0.75f, 1e-3);
    Time::setTimeScale(1);
    frames(15);
    EXPECT_NEAR(x(a), 0.75f, 1e-3);
    EXPECT_EQ(x(b), 1);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    GameObject* a = object("a");
    GameObject* b = object("b");
    auto* sprite = b->addComponent<SpriteRenderer>();
    int completed = 0, seqCompleted = 0, calls = 0;
    TweenHandle move = Tween::moveLocal(a, {1, 0, 0}, 0.5f).onComplete([&] { ++completed; });
    Tween::fade(sprite, 0, 0.5f).onComplete([&] { ++completed; });
    Sequence s = Tween::sequence();
    s.append(Tween::scale(b, 2.0f, 0.5f)).appendCallback([&] { ++calls; }).onComplete([&] {
        ++seqCompleted;
    });
    frames(10);
    // Covers both ways to remove an object, Destroy and destroyImmediate. The fade's target is a
    // component, which goes away with its object, and a sequence that loses its target drops its
    // remaining calls too.
    Destroy(a);
    engine().destroyImmediate(b);
    frames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(seqCompleted, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(move.isPlaying());
    EXPECT_EQ(Tween::activeCount(), 0);
    // A null target makes an inert handle.
    TweenHandle none = Tween::move(nullptr, {}, 1).setEase(Ease::OutQuad);
    EXPECT_FALSE(none.isActive());
}

TEST_F(TweenTest, CallbackMayStartAndKillTweens) {
    GameObject* a = object();
    TweenHandle second;
    Tween::moveLocal(a, {1, 0, 0}, 0.1f).onComplete([&] {
        // Runs while the engine is updating tweens, so adding and killing here must not upset that
        // pass. Had this tween survived killAll, it would compete with the next one by pulling a
        // back to 0.
        second = Tween::moveLocal(a, {0, 0, 0}, 0.1f);
        Tween::killAll();  // kills nothing that has ended; the new one too
        second = Tween::moveLocal(a, {2, 0, 0}, 0.1f);
    });
    // The first move ends on 1 in this frame and the tween started by its callback has not moved a
    // yet; six more frames take it to 2.
    frames(6);
    EXPECT_EQ(x(a), 1);
    frames(6);
    EXPECT_EQ(x(a), 2);
}

TEST_F(TweenTest, ResetDropsEveryTween) {
    GameObject* a = object();
    TweenHandle h = Tween::moveLocal(a, {1, 0, 0}, 1);
    engine().reset();
    // The handle outlives its tween and may still be asked about it after the reset.
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(Tween::activeCount(), 0);
}

}  // namespace
}  // namespace zs

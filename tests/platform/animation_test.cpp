/*
 * Checks that clips played through Animation, Animator and PlayableDirector put the right values
 * on their objects at the right frame. A typical test builds objects, fills a clip with curves or
 * events, starts a player and calls frames(n), which steps the engine n times by a sixtieth of a
 * second. The assertions then read transforms, colours, flags or recorded calls, so their numbers
 * follow from n / 60: frames(15) is 0.25 s. A clip can be shared by several players, because the
 * play position belongs to the player. The JSON tests exercise parsing and the resource store
 * instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/animation/playable_director.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine_fixture.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resource_store.h"

namespace zs {
namespace {

// Records the animation events it receives as "<name>(<arg>)@<frame>".
class EventSink : public BehaviourT<EventSink> {
public:
    // Kept in the order of the calls, so comparing the whole vector also checks the order in which
    // events ran.
    std::vector<std::string> calls;

protected:
    void bindNames() override {
        // The lambda copies the pointer in name, not the text. That is enough because the names
        // are string literals, which outlive the sink.
        for (const char* name : {"Hit", "DisEnableThis", "SetSpriteEvent"})
            bindOperation(name, [this, name](const Arg& arg) {
                // Stays empty when the argument holds none of the three types, which gives
                // "Hit()@n".
                std::string a;
                // Floats are written as whole tenths after an "f", so 1.5 becomes "f15" and no
                // decimal formatting enters the expected strings. The "i" prefix below keeps an
                // int distinguishable from a float.
                if (auto* f = std::get_if<float>(&arg.value))
                    a = "f" + std::to_string(int(*f * 10));
                if (auto* i = std::get_if<int>(&arg.value)) a = "i" + std::to_string(*i);
                if (auto* s = std::get_if<std::string>(&arg.value)) a = *s;
                calls.push_back(std::string(name) + "(" + a + ")@" +
                                std::to_string(Time::frameCount()));
            });
    }
};

class AnimationTest : public test::EngineTest {
protected:
    // A piece-like object: root, child "render" with a sprite, grandchild
    // "render/shadow" with a sprite.
    void SetUp() override {
        // The base fixture goes first because the lines below already create objects in its
        // engine.
        EngineTest::SetUp();
        root = engine().createObject("Jewel");
        render = engine().createObject("render", &root->transform());
        render->addComponent<SpriteRenderer>();
        shadow = engine().createObject("shadow", &render->transform());
        shadow->addComponent<SpriteRenderer>();
    }
    // Adds a player that stays idle until play() is called. With playAutomatically off, the frame
    // count in a test starts at its own play() call and not at the moment the component is
    // enabled.
    Animation* player(GameObject* on) {
        auto* a = on->addComponent<Animation>();
        a->playAutomatically = false;
        return a;
    }
    static float localX(GameObject* o) { return o->transform().localPosition().x; }

    GameObject* root = nullptr;
    GameObject* render = nullptr;
    GameObject* shadow = nullptr;
};

TEST(AnimationCurveTest, EvaluatesLinearSegmentsStepsAndEnds) {
    // Two keys at the same time make a step. Between 0.5 and 1 the curve rises from 1 to 3, so t =
    // 0.75 gives 2. At exactly 1 the later key wins and gives 10, and from there it falls to 0, so
    // t = 1.5 gives 5.
    AnimationCurve curve({{0.5f, 1}, {1, 3}, {1, 10}, {2, 0}});
    struct Case {
        float t, value;
    };
    // The times 0 and 9 lie outside the keys: the curve holds its first value before them and its
    // last value after them.
    for (Case c : {Case{0, 1}, Case{0.5f, 1}, Case{0.75f, 2}, Case{1, 10}, Case{1.5f, 5},
                   Case{2, 0}, Case{9, 0}})
        EXPECT_NEAR(curve.evaluate(c.t), c.value, 1e-5) << "t=" << c.t;
    // A curve without keys evaluates to 0 instead of failing.
    EXPECT_EQ(AnimationCurve().evaluate(1), 0);
}

TEST_F(AnimationTest, CurvesDriveTheirPropertiesOnTheAddressedObjects) {
    // Paths are relative to the object that carries the player: "" is the object itself and
    // "render/shadow" a grandchild. Each curve drives a single component, so a clip can fade alpha
    // on one sprite and red on another.
    auto clip = std::make_shared<AnimationClip>("wobble");
    clip->setCurve("", "localPosition.x", AnimationCurve::linear(0, 0, 1, 2));
    clip->setCurve("render", "m_LocalScale.y", AnimationCurve({{0, 1}, {0.5f, 2}, {1, 1}}));
    clip->setCurve("render", "localEulerAngles.z", AnimationCurve::linear(0, 0, 1, 90));
    clip->setCurve("render/shadow", "m_Color.a", AnimationCurve::linear(0, 1, 1, 0));
    clip->setCurve("render", "m_Color.r", AnimationCurve::linear(0, 1, 1, 0.5f));
    clip->setCurve("nowhere", "m_Color.a", AnimationCurve::linear(0, 1, 1, 0));  // ignored
    Animation* anim = player(root);
    anim->addClip(clip);
    // A curve whose path finds no object does not stop the clip from playing; the other curves
    // still apply.
    ASSERT_TRUE(anim->play("wobble"));

    // 15 frames are 0.25 s: x is 0.25 * 2 = 0.5, the y scale is halfway from 1 to 2, and alpha has
    // dropped from 1 to 0.75.
    frames(15);
    EXPECT_NEAR(localX(root), 0.5f, 1e-3);
    EXPECT_NEAR(render->transform().localScale().y, 1.5f, 1e-3);
    EXPECT_NEAR(shadow->getComponent<SpriteRenderer>()->color.a, 0.75f, 1e-3);
    // At 0.5 s the scale curve is at its middle key and the rotation is half of 90 degrees.
    frames(15);
    EXPECT_NEAR(render->transform().localScale().y, 2, 1e-3);
    EXPECT_NEAR(render->transform().localRotation(), 45, 1e-2);
    // Frame 60 reaches the clip's end. The final values are compared exactly, since the last step
    // has to land on the end keys and not merely near them.
    frames(30);
    EXPECT_EQ(localX(root), 2);
    EXPECT_EQ(render->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(shadow->getComponent<SpriteRenderer>()->color.a, 0);
    EXPECT_EQ(render->getComponent<SpriteRenderer>()->color.r, 0.5f);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, WrapModesDecideWhatHappensAtTheEnd) {
    struct Case {
        WrapMode wrap;
        int frames;
        float x;
        bool playing;
    };
    // A 0.5 s clip moving x from 0 to 1.
    const Case cases[] = {
        {WrapMode::Once, 30, 1, false},           {WrapMode::Default, 45, 1, false},
        {WrapMode::Loop, 45, 0.5f, true},         {WrapMode::PingPong, 45, 0.5f, true},
        {WrapMode::PingPong, 50, 1 / 3.0f, true}, {WrapMode::ClampForever, 90, 1, true},
    };
    // The clip lasts 30 frames. At 45 frames Loop is 0.25 s into its second pass and PingPong is
    // 0.25 s into its way back, so both give 0.5. At 50 frames PingPong has 10 frames left on the
    // way back, so x is 10 / 30. ClampForever holds the last value and still counts as playing,
    // unlike Once and Default.
    for (const Case& c : cases) {
        // Starting from a reset engine keeps one case's player and position out of the next. The
        // loop therefore creates its own object and leaves the fixture's pointers alone.
        engine().reset();
        GameObject* o = engine().createObject("o");
        auto clip = std::make_shared<AnimationClip>("c");
        clip->wrapMode = c.wrap;
        clip->setCurve("", "localPosition.x", AnimationCurve::linear(0, 0, 0.5f, 1));
        Animation* anim = player(o);
        anim->addClip(clip);
        anim->play("c");
        frames(c.frames);
        // Names the wrap mode and frame count in a failure message, because the assertions below
        // are shared by all the cases.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.wrap)) + " " + std::to_string(c.frames));
        EXPECT_NEAR(localX(o), c.x, 1e-3);
        EXPECT_EQ(anim->isPlaying(), c.playing);
        EXPECT_EQ(anim->isPlaying("c"), c.playing);
    }
}

TEST_F(AnimationTest, EventsRunOnceEachAtTheFrameTheClipPassesThem) {
    auto* sink = root->addComponent<EventSink>();
    auto clip = std::make_shared<AnimationClip>("hits");
    clip->setCurve("", "localPosition.x", AnimationCurve::linear(0, 0, 0.5f, 1));
    // Added out of time order on purpose: the expected calls are sorted by time, so the clip or
    // the player has to order them.
    clip->addEvent({0.25f, "Hit", Arg(2)});
    clip->addEvent({0, "Hit", Arg(1.5f)});
    clip->addEvent({0.5f, "DisEnableThis", Arg("end")});
    Animation* anim = player(root);
    anim->addClip(clip);
    // Moves the frame counter away from zero, so the recorded frame numbers show engine frames and
    // not frames since play().
    frames(3);  // frame 3 done
    anim->play("hits");
    frames(60);
    // Played before frame 4: 0 s at frame 4, 0.25 s after 15 steps, 0.5 s after 30.
    EXPECT_EQ(sink->calls,
              (std::vector<std::string>{"Hit(f15)@4", "Hit(i2)@18", "DisEnableThis(end)@33"}));

    // The same clip object is switched to looping after it was added, and the player picks up the
    // change at the next play().
    sink->calls.clear();
    clip->wrapMode = WrapMode::Loop;
    anim->play("hits");
    frames(60);  // two passes; the end of one and the start of the next meet at 0.5 s and 1 s
    // The first pass gives events at 0, 0.25 and 0.5 s, the second gives three more up to 1 s, and
    // the start of the third pass at 1 s adds the seventh. Neither the end event nor the start
    // event may be lost where passes meet.
    EXPECT_EQ(sink->calls.size(), 7u);
}

TEST_F(AnimationTest, EventThatReplaysTheClipEndsTheStep) {
    // Restarts the clip from inside its own event, while the player is still in the step that
    // delivers the events.
    struct Replayer : BehaviourT<Replayer> {
        int calls = 0;
        void bindNames() override {
            bindMethod("Again", [this] {
                ++calls;
                gameObject()->getComponent<Animation>()->play("again");
            });
        }
    };
    auto* r = root->addComponent<Replayer>();
    auto clip = std::make_shared<AnimationClip>("again");
    clip->addEvent({0.1f, "Again"});
    clip->addEvent({0.1f, "Again"});  // not reached: the first replays the clip
    // The clip has no curves, so its length is set by hand to lie well beyond the events at 0.1 s.
    clip->setLength(1);
    Animation* anim = player(root);
    anim->addClip(clip);
    anim->play("again");
    // 0.1 s is six frames. If the step went on after the replay, the second event at the same time
    // would run too and the count would be 2. The replay also puts the position back to 0, so the
    // next call comes six frames later.
    frames(6);
    EXPECT_EQ(r->calls, 1);
    frames(6);
    EXPECT_EQ(r->calls, 2);
}

TEST_F(AnimationTest, DisabledPlayerOrInactiveObjectHoldsStill) {
    auto clip = std::make_shared<AnimationClip>("slide");
    clip->setCurve("", "localPosition.x", AnimationCurve::linear(0, 0, 1, 1));
    Animation* anim = player(render);
    anim->addClip(clip);
    anim->play("slide");
    frames(30);
    // Disabling pauses: the position stays at 0.5 s and isPlaying() remains true, so enabling
    // continues from there without another play().
    anim->setEnabled(false);
    frames(30);
    EXPECT_NEAR(localX(render), 0.5f, 1e-3);
    EXPECT_TRUE(anim->isPlaying());
    anim->setEnabled(true);
    frames(15);
    EXPECT_NEAR(localX(render), 0.75f, 1e-3);
    // Deactivating the parent has the same effect as disabling the player, even though the player
    // sits on the child.
    root->setActive(false);
    frames(30);
    root->setActive(true);
    EXPECT_NEAR(localX(render), 0.75f, 1e-3);
    frames(15);
    EXPECT_EQ(localX(render), 1);
}

TEST_F(AnimationTest, EnabledCurveSwitchesThePlayerOffAtTheEndOfAMove) {
    // The run-time move clip of a piece: x and y to the target, then off.
    Animation* anim = player(root);
    root->transform().setLocalPosition({3, 4, 0});
    auto clip = std::make_shared<AnimationClip>("Moveto");
    clip->setCurve("", "localPosition.x", AnimationCurve::linear(0, 3, 0.2f, 4));
    clip->setCurve("", "localPosition.y", AnimationCurve::linear(0, 4, 0.2f, 4));
    // The curve runs from 1 to 0 and the player counts as enabled while the value is above 0.
    // After 11 of the 12 frames it is still about 0.08; only at the clip's end does it reach 0.
    clip->setCurve("", "m_Enabled", AnimationCurve::linear(0, 1, 0.2f, 0));
    anim->addClip(clip);
    anim->play("Moveto");
    frames(11);
    EXPECT_TRUE(anim->enabled());
    frames(1);
    EXPECT_FALSE(anim->enabled());
    // The last step has to write the final position as well as switch the player off, or the
    // object would stop just short of its target.
    EXPECT_EQ(root->transform().localPosition(), (Vec3{4, 4, 0}));

    // Active flag and a child's renderer switch too.
    auto flags = std::make_shared<AnimationClip>("flags");
    // The doubled keys make clean switches: the shadow goes inactive at 0.1 s (frame 6) and the
    // renderer comes on at 0.2 s (frame 12). Three frames are before both, fifteen are after both.
    flags->setCurve("render/shadow", "m_IsActive", AnimationCurve({{0, 1}, {0.1f, 1}, {0.1f, 0}}));
    flags->setCurve("render", "m_Enabled", AnimationCurve({{0, 0}, {0.2f, 0}, {0.2f, 1}}));
    anim->addClip(flags);
    // The previous clip left the player disabled, so it has to be enabled again before another
    // clip can advance.
    anim->setEnabled(true);
    anim->play("flags");
    frames(3);
    EXPECT_TRUE(shadow->activeSelf());
    EXPECT_FALSE(render->getComponent<SpriteRenderer>()->enabled);
    frames(12);
    EXPECT_FALSE(shadow->activeSelf());
    EXPECT_TRUE(render->getComponent<SpriteRenderer>()->enabled);
}

TEST_F(AnimationTest, PlayRestartsSwitchesClipsAndRefusesUnknownNames) {
    auto slide = std::make_shared<AnimationClip>("slide");
    slide->setCurve("", "localPosition.x", AnimationCurve::linear(0, 0, 1, 1));
    auto lift = std::make_shared<AnimationClip>("lift");
    lift->setCurve("", "localPosition.y", AnimationCurve::linear(0, 0, 1, 1));
    Animation* anim = player(root);
    anim->addClip(slide);
    // The second argument is the name the clip is played by; it replaces the clip's own name,
    // "lift".
    anim->addClip(lift, "up");
    anim->play("slide");
    frames(30);
    // Playing the running clip again starts it from 0: 15 frames later x is 0.25, where continuing
    // would have given 0.75.
    anim->play("slide");
    frames(15);
    EXPECT_NEAR(localX(root), 0.25f, 1e-3);
    anim->play("up");
    EXPECT_FALSE(anim->isPlaying("slide"));
    EXPECT_TRUE(anim->isPlaying("up"));
    frames(30);
    // The new clip has no x curve, so x keeps the value the stopped clip last wrote.
    EXPECT_NEAR(localX(root), 0.25f, 1e-3);
    EXPECT_NEAR(root->transform().localPosition().y, 0.5f, 1e-3);

    Log::setCapture(true);
    // Empties the capture buffer, so that only the line from the refused play() is counted.
    Log::takeCaptured();
    EXPECT_FALSE(anim->play("lift"));  // added under another name
    EXPECT_EQ(Log::takeCaptured().size(), 1u);
    Log::setCapture(false);
    // A refused name leaves the current clip running.
    EXPECT_TRUE(anim->isPlaying("up"));
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipOnEveryEnable) {
    auto pop = std::make_shared<AnimationClip>("pop");
    pop->setCurve("", "m_LocalScale.x", AnimationCurve::linear(0, 0, 0.5f, 1));
    GameObject* o = engine().createObject("popup");
    // The object is inactive while it is set up, so the default clip is in place by the time the
    // player is first enabled.
    o->setActive(false);
    auto* anim = o->addComponent<Animation>();
    anim->clip = pop;
    o->setActive(true);
    frames(15);
    EXPECT_NEAR(o->transform().localScale().x, 0.5f, 1e-3);
    // Switching off and on starts the clip from 0. Continuing would have reached the end at 0.5 s
    // with scale 1 instead of 0.5.
    anim->setEnabled(false);
    anim->setEnabled(true);
    frames(15);
    EXPECT_NEAR(o->transform().localScale().x, 0.5f, 1e-3);
    EXPECT_TRUE(anim->isPlaying("pop"));
}

TEST_F(AnimationTest, AnimatorStartsOverWhenEnabledUnlessItKeepsItsState) {
    auto glow = std::make_shared<AnimationClip>("glow");
    glow->wrapMode = WrapMode::Loop;
    glow->setCurve("", "m_Color.a", AnimationCurve::linear(0, 0, 1, 1));
    GameObject* o = engine().createObject("redglass");
    auto* sprite = o->addComponent<SpriteRenderer>();
    auto* animator = o->addComponent<Animator>();
    // Keeps the animator from running during the first ten frames, which shows that it writes
    // nothing while off.
    animator->setEnabled(false);
    animator->controller = glow;
    frames(10);
    EXPECT_EQ(sprite->color.a, 1);  // untouched while off
    animator->setEnabled(true);
    frames(30);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-3);
    // Unlike the disabled Animation player, an animator begins again by default: 15 frames after
    // being enabled alpha is 0.25, not 0.75.
    animator->setEnabled(false);
    frames(10);
    animator->setEnabled(true);
    frames(15);
    EXPECT_NEAR(sprite->color.a, 0.25f, 1e-3);
    frames(60);
    EXPECT_NEAR(sprite->color.a, 0.25f, 1e-3);  // looped
    // 75 frames have passed since the last enable. The normalized time counts completed passes
    // too, so it is 1.25 while alpha shows only the fraction.
    EXPECT_NEAR(animator->normalizedTime(), 1.25f, 1e-3);

    // With the state kept, play continues from 1.25 and 15 more frames lead to 1.5, so alpha is
    // 0.5. Starting over would give 0.25.
    animator->keepStateOnDisable = true;
    o->setActive(false);
    o->setActive(true);
    frames(15);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-3);
}

TEST_F(AnimationTest, TimeScaleZeroHoldsPlayersUnlessUnscaled) {
    auto slide = std::make_shared<AnimationClip>("slide");
    slide->setCurve("", "localPosition.x", AnimationCurve::linear(0, 0, 1, 1));
    // Both players use the same clip object, so the difference between them can only come from
    // unscaledTime.
    Animation* scaled = player(render);
    scaled->addClip(slide);
    Animation* unscaled = player(shadow);
    unscaled->addClip(slide);
    unscaled->unscaledTime = true;
    scaled->play("slide");
    unscaled->play("slide");
    Time::setTimeScale(0);
    frames(30);
    EXPECT_EQ(localX(render), 0);
    EXPECT_NEAR(localX(shadow), 0.5f, 1e-3);
}

TEST_F(AnimationTest, TemplateCopyKeepsClipsButNotThePlayState) {
    auto slide = std::make_shared<AnimationClip>("slide");
    slide->setCurve("", "localPosition.x", AnimationCurve::linear(0, 0, 1, 1));
    Animation* anim = player(root);
    anim->addClip(slide);
    anim->play("slide");
    frames(30);
    GameObject* copy = Instantiate(*root);
    auto* copied = copy->getComponent<Animation>();
    // The copy is made while the source is at 0.5 s. It has the clip but not the running state, so
    // it needs a play() of its own.
    EXPECT_FALSE(copied->isPlaying());
    ASSERT_TRUE(copied->play("slide"));
    // Clears any position taken over from the source, so the 0.25 below has to come from the
    // copy's own clip.
    copy->transform().setLocalPosition({});
    frames(15);
    EXPECT_NEAR(localX(copy), 0.25f, 1e-3);
    EXPECT_NEAR(localX(root), 0.75f, 1e-3);
}

// ---------------------------------------------------------------- JSON clips

TEST_F(AnimationTest, JsonClipCarriesCurvesWrapLengthAndEvents) {
    // The second curve has no path, the last event no argument, and the events are out of order,
    // so one parse covers defaults and sorting. The "comment" key is accepted, while other unknown
    // keys are rejected in the next test.
    auto clip = AnimationClip::fromJson(R"({
        "name": "bounce", "wrap": "pingpong", "length": 0.4,
        "curves": [
            {"path": "render", "property": "m_LocalScale.y", "keys": [[0, 1], [0.2, 0.8], [0.4, 1]]},
            {"property": "m_Color.a", "keys": [[0, 1]]}
        ],
        "events": [
            {"time": 0.1, "function": "Hit", "int": 3},
            {"time": 0.3, "function": "Hit", "string": "x"},
            {"time": 0.2, "function": "Hit"}
        ],
        "comment": "a note for the reader"
    })");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "bounce");
    EXPECT_EQ(clip->wrapMode, WrapMode::PingPong);
    EXPECT_FLOAT_EQ(clip->length(), 0.4f);
    ASSERT_EQ(clip->curves().size(), 2u);
    EXPECT_EQ(clip->curves()[0].path, "render");
    // Halfway between the keys (0, 1) and (0.2, 0.8).
    EXPECT_NEAR(clip->curves()[0].curve.evaluate(0.1f), 0.9f, 1e-5);
    ASSERT_EQ(clip->events().size(), 3u);
    EXPECT_EQ(clip->events()[1].time, 0.2f);  // kept in time order
    EXPECT_EQ(clip->events()[0].arg.asInt(), 3);
    EXPECT_EQ(clip->events()[2].arg.asString(), "x");
    EXPECT_TRUE(clip->events()[1].arg.empty());
}

TEST_F(AnimationTest, MalformedJsonClipLogsOneLineAndYieldsNothing) {
    // In order: broken syntax, a top level that is not an object, an unknown property, key times
    // running backwards, no keys, a value that is text, a negative key time, an unknown wrap mode,
    // an event without a function, a fractional int, two arguments on one event, an unknown key
    // and a negative length.
    const char* cases[] = {
        "{ not json",
        "[1, 2]",
        R"({"curves": [{"property": "m_Colour.a", "keys": [[0, 1]]}]})",
        R"({"curves": [{"property": "m_Color.a", "keys": [[0.5, 1], [0.2, 0]]}]})",
        R"({"curves": [{"property": "m_Color.a", "keys": []}]})",
        R"({"curves": [{"property": "m_Color.a", "keys": [[0, "1"]]}]})",
        R"({"curves": [{"property": "m_Color.a", "keys": [[-1, 1]]}]})",
        R"({"wrap": "sometimes"})",
        R"({"events": [{"time": 0.1}]})",
        R"({"events": [{"time": 0.1, "function": "Hit", "int": 1.5}]})",
        R"({"events": [{"time": 0.1, "function": "Hit", "int": 1, "float": 2}]})",
        R"({"curve": []})",
        R"({"length": -1})",
    };
    Log::setCapture(true);
    Log::takeCaptured();
    for (const char* text : cases) {
        EXPECT_EQ(AnimationClip::fromJson(text, "broken"), nullptr) << text;
        // Taking the lines in each round empties the buffer, so the count belongs to this text
        // alone. The line must contain the name given to fromJson, so a reader can tell which clip
        // failed.
        auto lines = Log::takeCaptured();
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_NE(lines[0].find("broken"), std::string::npos);
    }
    Log::setCapture(false);
}

TEST_F(AnimationTest, LoadReadsClipsFromTheStoreOnceAndLogsABrokenOneOnce) {
    ResourceStore::shared().setOverride(
        "Clips/TestOnly", R"({"curves": [{"property": "m_Color.a", "keys": [[0, 1]]}]})");
    ResourceStore::shared().setOverride("Clips/TestBroken", R"({"curves": 3})");
    ClipRef a = AnimationClip::load("TestOnly");
    ASSERT_NE(a, nullptr);
    // The JSON has no "name", so the clip is named after the resource it was loaded from.
    EXPECT_EQ(a->name, "TestOnly");
    // Compares pointers: the second load returns the same clip object.
    EXPECT_EQ(AnimationClip::load("TestOnly"), a);
    Log::setCapture(true);
    Log::takeCaptured();
    EXPECT_EQ(AnimationClip::load("TestBroken"), nullptr);
    // The failure is remembered as well. Two loads give nullptr twice but only one log line.
    EXPECT_EQ(AnimationClip::load("TestBroken"), nullptr);
    EXPECT_EQ(Log::takeCaptured().size(), 1u);
    Log::setCapture(false);
    // The store is shared by the whole process, so overrides left behind would be visible to later
    // tests.
    ResourceStore::shared().clearOverrides();
}

TEST_F(AnimationTest, ShippedClipsLoadAndBehaveOnAPiece) {
    for (const char* name :
         {"bounce", "Disable", "Enable", "Suggesttion", "MoveBack_Left", "MoveBack_Right",
          "MoveBack_Up", "MoveBack_Down", "CellChangeSprite", "StarPoint"}) {
        ClipRef clip = AnimationClip::load(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length(), 0) << name;
    }
    // The appear clip brings the visual from nothing to full size; the bounce
    // and move-back clips come back to where they started.
    render->transform().setLocalScale({0, 0, 1});
    Animation* anim = player(render);
    for (const char* name : {"Enable", "bounce", "MoveBack_Left", "MoveBack_Up", "Disable"})
        anim->addClip(AnimationClip::load(name));
    anim->play("Enable");
    // Two seconds are long enough for the clip to finish.
    frames(120);
    EXPECT_EQ(render->transform().localScale(), (Vec3{1, 1, 1}));
    for (const char* name : {"bounce", "MoveBack_Left", "MoveBack_Up"}) {
        anim->play(name);
        // Checks during the move as well as after it: a clip that ended at once would also leave
        // the object where it started.
        frames(10);
        EXPECT_TRUE(anim->isPlaying(name)) << name << " is short but not that short";
        frames(100);
        EXPECT_FALSE(anim->isPlaying(name));
        EXPECT_EQ(render->transform().localPosition(), (Vec3{0, 0, 0})) << name;
        EXPECT_EQ(render->transform().localScale(), (Vec3{1, 1, 1})) << name;
    }
    anim->play("Disable");
    frames(120);
    EXPECT_LT(render->getComponent<SpriteRenderer>()->color.r, 0.8f);  // greyed
}

// ---------------------------------------------------------------- timeline

// Places an object at a point while the clip plays, at the origin after.
class PlaceClip : public PlayableClipT<PlaceClip> {
public:
    // May stay empty; such a clip takes up time on its track and moves nothing.
    Ref<GameObject> go;
    Vec3 pos;
    // Points to a vector owned by the test, which has to outlive the playing clip.
    std::vector<float>* frames = nullptr;
    void onPlay() override {
        if (go) go->transform().setPosition(pos);
    }
    // t runs from 0 to 1 over the clip, not in seconds: 0.25 s into a 0.5 s clip arrives as 0.5.
    void onFrame(float t) override {
        if (frames) frames->push_back(t);
    }
    void onPause() override {
        if (go) go->transform().setPosition({});
    }
};

TEST_F(AnimationTest, DirectorRunsClipsInTheirTimeSpans) {
    GameObject* finger = engine().createObject("Finger");
    std::vector<float> seen;
    GameObject* holder = engine().createObject("Timeline");
    PlayableDirector* director = nullptr;
    {
        // Components added in this scope wake when the batch ends, so playOnAwake is already false
        // by then.
        Engine::Batch batch;  // fields are set before it wakes
        director = holder->addComponent<PlayableDirector>();
        director->playOnAwake = false;
    }
    auto& clip = director->addTrack("moves").add<PlaceClip>(0.5, 0.5);
    clip.go = finger;
    clip.pos = {1, 2, 0};
    clip.frames = &seen;
    // The duration is the end of the clip, 0.5 + 0.5, and so includes the empty half second before
    // it.
    EXPECT_DOUBLE_EQ(director->duration(), 1.0);
    EXPECT_EQ(director->state(), PlayableDirector::State::Paused);

    director->play();
    EXPECT_EQ(director->state(), PlayableDirector::State::Playing);
    // 29 frames are just short of the clip's start at 0.5 s. Frame 30 lands on it and already
    // counts as inside.
    frames(29);
    EXPECT_EQ(finger->transform().position(), (Vec3{0, 0, 0}));
    frames(1);  // 0.5 s
    EXPECT_EQ(finger->transform().position(), (Vec3{1, 2, 0}));
    frames(15);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.front(), 0, 1e-3);
    EXPECT_NEAR(seen.back(), 0.5f, 1e-3);
    // Pausing the director calls onPause on the running clip, which puts the object back at the
    // origin. Playing again calls onPlay and continues from 0.75 s.
    director->pause();
    EXPECT_EQ(finger->transform().position(), (Vec3{0, 0, 0}));
    director->play();
    frames(1);
    EXPECT_EQ(finger->transform().position(), (Vec3{1, 2, 0}));
    frames(20);  // past the end: the clip ends and the director stops
    EXPECT_EQ(finger->transform().position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(director->state(), PlayableDirector::State::Paused);
    // Running past the end also rewinds, so the next play() would begin at 0.
    EXPECT_EQ(director->time(), 0);
}

TEST_F(AnimationTest, DirectorPlaysOnAwakeAndLoops) {
    GameObject* finger = engine().createObject("Finger");
    GameObject* holder = engine().createObject("Timeline");
    holder->setActive(false);
    auto* director = holder->addComponent<PlayableDirector>();
    director->extrapolation = PlayableDirector::WrapMode::Loop;
    auto& clip = director->addTrack("moves").add<PlaceClip>(0, 0.5);
    clip.go = finger;
    clip.pos = {3, 0, 0};
    // This clip has no object. It only stretches the timeline to 1 s, so that the loop contains a
    // half in which the finger is not placed.
    director->addTrack("idle").add<PlaceClip>(0.5, 0.5);
    holder->setActive(true);
    frames(10);
    EXPECT_EQ(finger->transform().position().x, 3);
    // The checks fall at 10, 40 and 70 frames. The last is 1.17 s, which is 0.17 s into the second
    // pass and inside the first clip again.
    frames(30);  // in the idle half
    EXPECT_EQ(finger->transform().position().x, 0);
    frames(30);  // round again
    EXPECT_EQ(finger->transform().position().x, 3);
    EXPECT_EQ(director->state(), PlayableDirector::State::Playing);
}

}  // namespace
}  // namespace zs

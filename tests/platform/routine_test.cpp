/*
 * Checks when coroutine routines owned by a behaviour start, wait and end, by recording events and
 * counting frames. The fixture gives its tests a Stepper whose frame callbacks append to a shared
 * log, so the place where a routine resumes shows as its position among those entries. Tests start
 * a routine or a named call, advance the engine with frames(), then compare the log, a flag or a
 * counter. The last test drives Engine directly with a scene of its own, to cover routines started
 * in Awake across an engine reset.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace zs {
namespace {

using test::EngineTest;

// Marks each frame step it passes through, so waits can be placed in the frame.
class Stepper : public BehaviourT<Stepper> {
public:
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    // The strings passed to invoke(), startRoutine() and stopRoutine() refer to the names bound
    // here. "Missing" stays unbound for the test of an unknown name.
    void bindNames() override {
        bindMethod("Ping", [this] { log->push_back("Ping"); });
        bindRoutine("Named", [this]() -> Routine {
            log->push_back("Named.begin");
            co_await wait::nextFrame();
            log->push_back("Named.end");
        });
    }
};

class RoutineTest : public EngineTest {
protected:
    std::vector<std::string> log;
    Stepper* stepper = nullptr;
    // The base goes first because engine() is used right after it. The log pointer must be set
    // before the first frame, since Update dereferences it, and the log is cleared afterwards so
    // that this frame's entries don't reach the tests.
    void SetUp() override {
        EngineTest::SetUp();
        stepper = engine().createObject("s")->addComponent<Stepper>();
        stepper->log = &log;
        frames(1);
        log.clear();
    }
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitBeforeReturning) {
    // The log is a parameter and not a capture: the coroutine frame keeps its parameters, while a
    // capture would live in the temporary lambda, which is gone by the time the routine resumes.
    stepper->startRoutine([](std::vector<std::string>& l) -> Routine {
        l.push_back("first");
        co_await wait::nextFrame();
        l.push_back("second");
    }(log));
    ASSERT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(RoutineTest, EachWaitResumesAtItsPlaceInTheFrame) {
    struct Case {
        const char* name;
        wait::Awaiter (*make)();
        std::vector<std::string> expected;  // the frame after the wait began
    };
    // The condition of the last case holds from the start, yet the routine still waits for the
    // next frame and resumes after Update.
    std::vector<Case> cases = {
        {"next frame", [] { return wait::nextFrame(); }, {"Update", "resumed", "LateUpdate"}},
        {"end of frame", [] { return wait::endOfFrame(); }, {"Update", "LateUpdate", "resumed"}},
        {"until true",
         [] { return wait::until([] { return true; }); },
         {"Update", "resumed", "LateUpdate"}},
    };
    for (const Case& c : cases) {
        log.clear();
        stepper->startRoutine([](std::vector<std::string>& l, wait::Awaiter w) -> Routine {
            co_await w;
            l.push_back("resumed");
        }(log, c.make()));
        frames(1);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(RoutineTest, SecondsOfScaledTimeAreHeldByTimeScaleZero) {
    bool done = false;
    stepper->startRoutine([](bool& d) -> Routine {
        co_await wait::seconds(0.2f);
        d = true;
    }(done));
    // 11 frames make 0.183 s, just short of 0.2 s. The 100 frames at scale 0 must add nothing, so
    // that a single frame at scale 1 completes the wait.
    frames(11);
    EXPECT_FALSE(done);
    Time::setTimeScale(0);
    frames(100);
    EXPECT_FALSE(done);
    Time::setTimeScale(1);
    frames(1);
    EXPECT_TRUE(done) << "12 frames of 1/60 s make 0.2 s";
}

TEST_F(RoutineTest, RealSecondsIgnoreTheTimeScale) {
    bool done = false;
    Time::setTimeScale(0);
    stepper->startRoutine([](bool& d) -> Routine {
        co_await wait::realSeconds(0.1f);
        d = true;
    }(done));
    // Six frames of 1/60 s make 0.1 s of real time, although scaled time stands still.
    frames(6);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, RoutinesEndWithTheirBehaviour) {
    int steps = 0;
    stepper->startRoutine([](int& n) -> Routine {
        // The loop has no end of its own, so the count of zero below must come from the
        // destruction.
        for (;;) {
            ++n;
            co_await wait::nextFrame();
        }
    }(steps));
    frames(2);
    engine().destroy(stepper->gameObject());
    frames(1);
    // Sampled a frame after destroy(), so the test doesn't depend on whether the routine takes one
    // more step while the destruction is carried out.
    int atDestroy = steps;
    frames(3);
    EXPECT_EQ(steps, atDestroy);
    EXPECT_EQ(RoutineScheduler::instance().count(), 0u);
}

TEST_F(RoutineTest, WaitingForAnotherRoutine) {
    RoutineHandle inner =
        stepper->startRoutine([]() -> Routine { co_await wait::seconds(0.1f); }());
    bool after = false;
    stepper->startRoutine([](RoutineHandle h, bool& a) -> Routine {
        co_await wait::routine(h);
        a = true;
    }(inner, after));
    // Five frames are 0.083 s, so the inner routine still waits. Two more pass 0.1 s and leave a
    // frame for the outer one to notice.
    frames(5);
    EXPECT_FALSE(after);
    frames(2);
    EXPECT_TRUE(after);
}

TEST_F(RoutineTest, NamedCallsAndRoutines) {
    stepper->invoke("Ping", 0.05f);
    // Two frames are 0.033 s, and the third reaches the 0.05 s delay.
    frames(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Ping"), 0);
    frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Ping"), 1);

    log.clear();
    stepper->startRoutine("Named");
    EXPECT_EQ(log, std::vector<std::string>{"Named.begin"});
    stepper->stopRoutine("Named");
    frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Named.end"), 0);

    Log::setCapture(true);
    stepper->invoke("Missing", 0);
    frames(1);
    auto lines = Log::takeCaptured();
    Log::setCapture(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Missing"), std::string::npos);
}

TEST_F(RoutineTest, CancelledInvokeNeverRuns) {
    stepper->invoke("Ping", 0.1f);
    EXPECT_TRUE(stepper->isInvoking("Ping"));
    stepper->cancelInvoke("Ping");
    // Ten frames are 0.167 s, well past the 0.1 s at which the call was due.
    frames(10);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Ping"), 0);
}

}  // namespace
}  // namespace zs

namespace zs {
namespace {

class AwakeStarter : public BehaviourT<AwakeStarter> {
public:
    static inline int resumed = 0;
    void Awake() override {
        startRoutine([]() -> Routine {
            co_await wait::seconds(0.1f);
            ++resumed;
        }());
    }
};

SceneRegistration awakeScene("TestAwakeRoutineScene", [] {
    Engine::get().createObject("starter")->addComponent<AwakeStarter>();
});

TEST(RoutineAfterReset, ARoutineStartedInAwakeRunsAfterAnEngineReset) {
    // The second run shows that routines still work after a reset. A count of exactly 1 also rules
    // out a routine left over from the first run.
    for (int run = 0; run < 2; ++run) {
        Engine::get().reset();
        AwakeStarter::resumed = 0;
        Engine::get().loadScene("TestAwakeRoutineScene");
        for (int i = 0; i < 60; ++i) Engine::get().frame(1.0f / 60);
        EXPECT_EQ(AwakeStarter::resumed, 1) << "run " << run;
    }
    Engine::get().reset();
}

}  // namespace
}  // namespace zs

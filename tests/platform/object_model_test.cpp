/*
 * Drives a live engine through small object trees and checks when objects, components and
 * transforms change. A recorder component appends its label and the callback's name to one shared
 * list of strings, so a test can compare the order of calls as text. A test builds objects through
 * engine(), steps time with frames(n), then looks at handles, the list or positions. Destruction
 * takes effect at the end of a frame, so a frame has to run between destroy() and any check that a
 * handle is empty.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/time.h"

namespace zs {
namespace {

using test::EngineTest;

// The static list is built on the first call and lives as long as the process. Callers get a
// reference and append in place, so lines from one test stay until someone clears them.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes every lifecycle call it receives, to show the order.
class Recorder : public BehaviourT<Recorder> {
public:
    // Read when a callback runs, not when the component is added. A label set after addComponent()
    // therefore marks only the callbacks that come later.
    std::string label = "r";
    Ref<GameObject> partner;  // inside or outside a copied subtree
    // A handle to a component, beside the object handle above, so that the copy test covers both
    // kinds.
    Ref<Recorder> peer;
    void Awake() override { journal().push_back(label + ".Awake"); }
    void OnEnable() override { journal().push_back(label + ".OnEnable"); }
    void Start() override { journal().push_back(label + ".Start"); }
    void Update() override { journal().push_back(label + ".Update"); }
    void LateUpdate() override { journal().push_back(label + ".LateUpdate"); }
    void OnDisable() override { journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal().push_back(label + ".OnDestroy"); }
};

class ObjectModelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clearing comes after the base set-up, so neither an earlier test nor the set-up itself
        // can leave lines in front of the ones a test expects.
        journal().clear();
    }
};

TEST_F(ObjectModelTest, HandlesTestEmptyOnceTheObjectIsFreedAndNeverMatchAReusedSlot) {
    GameObject* a = engine().createObject("a");
    auto* behaviour = a->addComponent<Recorder>();
    Ref<GameObject> objectRef(a);
    Ref<Recorder> behaviourRef(behaviour);
    // The id is copied while the object is alive, because the raw pointer may not be followed once
    // the frame has ended.
    ObjectId oldId = a->id();

    engine().destroy(a);
    EXPECT_TRUE(objectRef) << "a destroyed object lives until the end of the frame";
    EXPECT_TRUE(objectRef->isDestroying());
    frames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(behaviourRef);

    GameObject* b = engine().createObject("b");
    // Only the index is compared. Since the new object has the same index, a handle that checked
    // nothing else would wrongly find it in the next line.
    EXPECT_EQ(b->id().index, oldId.index) << "the slot is reused";
    EXPECT_FALSE(objectRef) << "an old handle never reaches the new object";
}

TEST_F(ObjectModelTest, LifecycleRunsInFrameOrder) {
    {
        // The label is assigned after addComponent() returns, yet the list must say "a.Awake". The
        // batch scope holds Awake back until the assignment is done, and it closes before the
        // first frame.
        Engine::Batch batch;
        engine().createObject("a")->addComponent<Recorder>()->label = "a";
    }
    // Two frames tell the one-time calls from the repeated ones: Awake, OnEnable and Start once,
    // then Update and LateUpdate per frame, 3 + 2 * 2 = 7 lines.
    frames(2);
    std::vector<std::string> expected = {"a.Awake",      "a.OnEnable", "a.Start",     "a.Update",
                                         "a.LateUpdate", "a.Update",   "a.LateUpdate"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(ObjectModelTest, DeactivatingAParentDisablesChildrenAndStopsTheirRoutines) {
    GameObject* parent = engine().createObject("parent");
    GameObject* child = engine().createObject("child", &parent->transform());
    auto* recorder = child->addComponent<Recorder>();
    recorder->label = "c";
    int ticks = 0;
    // The counter is passed as a parameter and not captured. A coroutine keeps its parameters in
    // its own frame, while captures would live in the lambda object, which is gone when this
    // statement ends.
    recorder->startRoutine([](int& n) -> Routine {
        // The loop has no exit, so the count can stop only if the engine ends the routine.
        for (;;) {
            ++n;
            co_await wait::nextFrame();
        }
    }(ticks));
    frames(2);
    int before = ticks;
    // Deactivation acts at once: the child's OnDisable is already in the list with no frame run in
    // between.
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(journal().back(), "c.OnDisable");
    frames(3);
    EXPECT_EQ(ticks, before) << "routines of a deactivated object end";
    parent->setActive(true);
    // The last line in the list shows that the recorder itself runs again, so the unchanged count
    // concerns the routine alone.
    frames(2);
    EXPECT_EQ(ticks, before) << "and do not come back on reactivation";
    EXPECT_EQ(journal().back(), "c.LateUpdate");
}

TEST_F(ObjectModelTest, CopyOfATemplateRemapsInternalReferencesAndKeepsExternalOnes) {
    GameObject* outside = engine().createObject("outside");
    GameObject* root = engine().createObject("template");
    GameObject* child = engine().createObject("render", &root->transform());
    child->transform().setLocalPosition({0, 0.5f, 0});
    auto* onRoot = root->addComponent<Recorder>();
    auto* onChild = child->addComponent<Recorder>();
    onRoot->label = "root";
    // Three handles cover the cases: root to child object, root to child component, and child to
    // an object that is not part of the template.
    onRoot->partner = Ref<GameObject>(child);
    onRoot->peer = Ref<Recorder>(onChild);
    onChild->partner = Ref<GameObject>(outside);
    root->setActive(false);  // a template never runs

    GameObject* copy = engine().instantiate(*root);
    copy->setActive(true);
    auto* copiedRoot = copy->getComponent<Recorder>();
    // The child is reached through the copy's own transform, because the template's child has the
    // same name and a search by name could return that one.
    GameObject* copiedChild = copy->transform().getChild(0)->gameObject();
    // If both pointers were the same, the checks below would compare the template with itself and
    // pass, so the test stops here.
    ASSERT_NE(copiedRoot, onRoot);
    EXPECT_EQ(copy->name, "template(Clone)");
    EXPECT_EQ(copiedChild->name, "render");
    EXPECT_EQ(copiedRoot->label, "root") << "field values are copied";
    EXPECT_EQ(copiedRoot->partner.get(), copiedChild) << "internal object handle remapped";
    EXPECT_EQ(copiedRoot->peer.get(), copiedChild->getComponent<Recorder>());
    EXPECT_EQ(copiedChild->getComponent<Recorder>()->partner.get(), outside)
        << "handles outside the subtree stay";
    EXPECT_EQ(copiedChild->transform().localPosition(), (Vec3{0, 0.5f, 0}));
}

TEST_F(ObjectModelTest, DelayedDestructionUsesScaledTime) {
    GameObject* o = engine().createObject("o");
    Ref<GameObject> ref(o);
    // Thirty frames make up the half second, which means a step of 1/60 s: after 29 frames about
    // 0.483 s have passed and the object must still be there.
    engine().destroy(o, 0.5f);
    frames(29);
    EXPECT_TRUE(ref);
    frames(1);
    EXPECT_FALSE(ref) << "freed at the end of the frame where 0.5 s have passed";

    GameObject* held = engine().createObject("held");
    Ref<GameObject> heldRef(held);
    engine().destroy(held, 0.1f);
    Time::setTimeScale(0);
    // Sixty frames would be a full second at normal scale, ten times the delay, so only the scale
    // can be holding the object.
    frames(60);
    EXPECT_TRUE(heldRef) << "time scale 0 holds a delayed destruction";
    // The full delay is still to run, since none of it was used up while the scale was 0: 0.1 s at
    // 1/60 s a frame is six frames.
    Time::setTimeScale(1);
    frames(6);
    EXPECT_FALSE(heldRef);
}

TEST_F(ObjectModelTest, DestroyingAParentTakesItsSubtreeAndCallsOnDestroy) {
    GameObject* parent = engine().createObject("p");
    GameObject* child = engine().createObject("c", &parent->transform());
    child->addComponent<Recorder>()->label = "c";
    Ref<GameObject> childRef(child);
    // A frame runs first, so the child's recorder is past its start-up when the parent is
    // destroyed.
    frames(1);
    engine().destroy(parent);
    frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(journal().back(), "c.OnDestroy");
}

// Destroys itself from its own Update, the usual way a component removes itself.
class SelfRemover : public BehaviourT<SelfRemover> {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        // The call only marks the component. If it were freed here, the increment below would
        // write to released memory.
        Engine::get().destroy(this);
        ++updates;  // still running on itself after the call
    }
    void OnDestroy() override { journal().push_back("remover.OnDestroy"); }
};

TEST_F(ObjectModelTest, AComponentDestroyedFromItsOwnUpdateIsFreedAtTheFramesEndOnce) {
    GameObject* holder = engine().createObject("holder");
    Ref<SelfRemover> remover(holder->addComponent<SelfRemover>());
    // A second component on the same object shows that destroying one component leaves the object
    // and its other components alone.
    holder->addComponent<Recorder>()->label = "kept";
    frames(1);
    EXPECT_FALSE(remover);
    EXPECT_EQ(holder->getComponent<SelfRemover>(), nullptr);
    frames(2);  // its old place in the engine's list is not visited again
    // Destroying the holder would call OnDestroy on the remover again if it were still listed
    // there, which is why the count below must be exactly one.
    engine().destroy(holder);
    frames(1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "remover.OnDestroy"), 1);
    EXPECT_EQ(journal().back(), "kept.OnDestroy");
}

TEST_F(ObjectModelTest, TransformKeepsWorldPlacementWhenAsked) {
    GameObject* parent = engine().createObject("p");
    parent->transform().setLocalPosition({2, 3, 0});
    parent->transform().setLocalScale({2, 2, 1});
    GameObject* child = engine().createObject("c");
    child->transform().setPosition({4, 5, 0});

    // With true the world position stays and the local one is worked out from the parent: (4 - 2)
    // / 2 = 1 and (5 - 3) / 2 = 1.
    child->transform().setParent(&parent->transform(), true);
    EXPECT_EQ(child->transform().position(), (Vec3{4, 5, 0}));
    EXPECT_EQ(child->transform().localPosition(), (Vec3{1, 1, 0}));

    child->transform().setParent(nullptr, true);
    // With false the local values stay. Detaching has just made them equal to the world position
    // (4, 5, 0), so under the parent the world position becomes 2 + 2 * 4 = 10 and 3 + 2 * 5 = 13.
    child->transform().setParent(&parent->transform(), false);
    EXPECT_EQ(child->transform().localPosition(), (Vec3{4, 5, 0}));
    EXPECT_EQ(child->transform().position(), (Vec3{10, 13, 0}));
    EXPECT_EQ(parent->transform().find("c"), &child->transform());
}

TEST_F(ObjectModelTest, FindSeesInactiveObjectsOnlyWhenAsked) {
    GameObject* o = engine().createObject("PauseUI");
    o->setActive(false);
    EXPECT_EQ(engine().find("PauseUI"), nullptr);
    // Same object, same state: only the second argument accounts for the different answer.
    EXPECT_EQ(engine().find("PauseUI", true), o);
}

}  // namespace
}  // namespace zs

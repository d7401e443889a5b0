/*
 * Checks scene changes and point picking on a live engine. A requested load takes effect in the
 * next frame, which drops the old scene's objects except those marked to survive and builds the
 * new scene through its registered function. The picking test runs no frames: it stacks colliders
 * on one spot and takes the winner away step by step, so that successive queries show the next
 * rule of precedence.
 */
#include "engine_fixture.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite_renderer.h"

namespace zs {
namespace {

using test::EngineTest;

class Controller : public BehaviourT<Controller> {
public:
    // A Ref and not a plain pointer, so that it tests empty once its target is destroyed instead
    // of dangling.
    static inline Ref<Controller> action;
    void Awake() override { action = Ref<Controller>(this); }
};

SceneRegistration sceneA("TestSceneA",
                         [] { Engine::get().createObject("inA")->addComponent<Controller>(); });
SceneRegistration sceneB("TestSceneB", [] { Engine::get().createObject("inB"); });

using SceneTest = EngineTest;

TEST_F(SceneTest, LoadingASceneKeepsSurvivorsAndEmptiesStaticInstances) {
    engine().loadScene("TestSceneA");
    EXPECT_EQ(engine().find("inA"), nullptr) << "the change waits for the frame boundary";
    frames(1);
    ASSERT_NE(engine().find("inA"), nullptr);
    EXPECT_TRUE(Controller::action);
    GameObject* keeper = engine().createObject("keeper");
    keeper->dontDestroyOnLoad();

    engine().loadScene("TestSceneB");
    frames(1);
    EXPECT_EQ(engine().sceneName(), "TestSceneB");
    EXPECT_EQ(engine().find("inA"), nullptr);
    EXPECT_NE(engine().find("inB"), nullptr);
    // Compares pointers: the survivor must be the same object, not a rebuilt one of the same name.
    EXPECT_EQ(engine().find("keeper"), keeper);
    EXPECT_FALSE(Controller::action) << "a static instance of a destroyed scene tests empty";
}

TEST_F(SceneTest, UnknownSceneLogsAndStays) {
    engine().loadScene("TestSceneA");
    frames(1);
    engine().loadScene("NoSuchScene");
    frames(1);
    EXPECT_EQ(engine().sceneName(), "TestSceneA");
}

TEST_F(SceneTest, PointQueryFindsTheTopmostColliderFirst) {
    auto makePiece = [&](const char* name, int order, float z) {
        GameObject* o = engine().createObject(name);
        o->transform().setPosition({0, 0, z});
        o->addComponent<BoxCollider2D>();
        o->addComponent<SpriteRenderer>()->sortingOrder = order;
        return o;
    };
    makePiece("piece", 1, 0);
    GameObject* blocker = makePiece("NoSelect", 20, 0);
    makePiece("near", 1, -1);

    // All three colliders cover this point. Order 20 beats 1, then among the two of order 1 the z
    // of -1 beats 0.
    EXPECT_EQ(Physics2D::overlapPoint({0.2f, 0.2f})->gameObject(), blocker);
    blocker->setActive(false);
    EXPECT_EQ(Physics2D::overlapPoint({0.2f, 0.2f})->gameObject()->name, "near")
        << "same sorting order: the nearer z wins";
    engine().find("near")->getComponent<BoxCollider2D>()->enabled = false;
    EXPECT_EQ(Physics2D::overlapPoint({0.2f, 0.2f})->gameObject()->name, "piece");
    EXPECT_EQ(Physics2D::overlapPoint({3, 3}), nullptr);
}

}  // namespace
}  // namespace zs

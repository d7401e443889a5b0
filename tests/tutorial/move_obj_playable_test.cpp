#include "tutorial/move_obj_playable.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace zs::test {
namespace {

void frames(int n) {
    for (int i = 0; i < n; ++i) Engine::get().frame(1.0f / 60);
}

// The clip holds its object at the place while it plays and sends it to the
// origin when it ends; the playable keeps the values it was made with.
TEST(MoveObjPlayable, PlacesItsObjectWhilePlayingAndReturnsItToTheOrigin) {
    Engine::get().reset();
    GameObject* circle = Engine::get().createObject("LightCircle1");
    circle->transform().setPosition({5, 5, 0});
    GameObject* holder = Engine::get().createObject("Timeline");
    PlayableDirector* director = nullptr;
    {
        Engine::Batch batch;
        director = holder->addComponent<PlayableDirector>();
        director->playOnAwake = false;
    }
    MoveObjPlayableAsset asset;
    asset.go = Ref<GameObject>(circle);
    asset.pos = {1, 2, 0};
    asset.CreatePlayable(director->addTrack("LightCircle"), 0.5, 0.5);
    asset.pos = {9, 9, 0};
    asset.go = Ref<GameObject>();

    frames(60);
    EXPECT_EQ(circle->transform().position(), (Vec3{5, 5, 0}));  // not started by itself
    director->play();
    frames(31);
    EXPECT_EQ(circle->transform().position(), (Vec3{1, 2, 0}));
    director->pause();
    EXPECT_EQ(circle->transform().position(), (Vec3{0, 0, 0}));
    director->play();
    frames(1);
    EXPECT_EQ(circle->transform().position(), (Vec3{1, 2, 0}));
    frames(30);
    EXPECT_EQ(circle->transform().position(), (Vec3{0, 0, 0}));
    Engine::get().reset();
}

}  // namespace
}  // namespace zs::test

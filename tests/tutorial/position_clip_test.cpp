#include "tutorial/position_clip.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace zs::test {
namespace {

void frames(int n) {
    for (int i = 0; i < n; ++i) Engine::get().frame(1.0f / 60);
}

// The clip holds its object at the place while it plays and sends it to the
// origin when it ends; the playable keeps the values it was made with.
TEST(PositionClip, PlacesItsObjectWhilePlayingAndReturnsItToTheOrigin) {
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
    PositionClipAsset asset;
    asset.target = Ref<GameObject>(circle);
    asset.position = {1, 2, 0};
    asset.addTo(director->addTrack("LightCircle"), 0.5, 0.5);
    asset.position = {9, 9, 0};
    asset.target = Ref<GameObject>();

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

#include "progress/map_keys.h"
#include "map_fixture.h"
#include "platform/ui/focus_ring.h"

namespace zs::test {
namespace {

// Arrows walk the marker over the open levels and scroll to it, Enter taps the
// marked level, and the pop-up's play button then takes the focus.
TEST_F(MapTest, KeysWalkTheOpenLevelsAndEnterPlaysTheMarkedOne) {
    openMap({{2, {false, 1, 10}}, {3, {false, 0, 0}}, {5, {false, 0, 0}}});
    d().seconds(2.5f);  // the marker settles on the first level
    auto marked = [] { return MapKeys::instance->markedButton() + 1; };
    ASSERT_EQ(marked(), 1);
    struct Case {
        Key key;
        int level;
    };
    const Case cases[] = {
        {Key::Left, 1},   // nothing before the first level
        {Key::Right, 2},  //
        {Key::Up, 3},     // up is onwards, as right
        {Key::Right, 3},  // level 4 is locked
        {Key::Down, 2},
    };
    for (const Case& c : cases) {
        d().key(c.key);
        EXPECT_EQ(marked(), c.level);
    }
    EXPECT_NEAR(cameraPos().y, MapCamera::clampLastPosition(button(2)->transform().position().y),
                1e-4)
        << "the map scrolls to the marked level";
    EXPECT_FALSE(popUp().activeSelf());

    d().key(Key::Enter);
    ASSERT_TRUE(popUp().activeSelf());
    EXPECT_EQ(camera().chosenRecord, session().records[1]);
    // The map leaves the keys to the pop-up, whose first button has the focus.
    d().key(Key::Right);
    EXPECT_EQ(marked(), 2);
    d().frames(1);
    ASSERT_NE(FocusRing::focused(), nullptr);
    EXPECT_EQ(FocusRing::focused()->name, "PlayButton");
    d().key(Key::Enter);
    d().frames(2);
    EXPECT_EQ(Engine::get().sceneName(), kPlayScene);
    EXPECT_EQ(session().chosenLevel->name, "2");
}

}  // namespace
}  // namespace zs::test

#include <string>

#include "modes/current_game.h"
#include "platform/render/sprite_renderer.h"
#include "play/game_clock.h"
#include "play/turn_controller.h"
#include "session/game_session.h"
#include "session/stored_names.h"
#include "tests/progress/map_fixture.h"

namespace zs::test {

namespace {

std::string faceOf(GameObject* button) {
    auto* r = button->transform().getChild(0)->gameObject()->getComponent<SpriteRenderer>();
    return r && r->sprite ? r->sprite->name : "";
}

}  // namespace

// From the map into a level, a win, and the win panel's next button back to
// the map: the marker flies on to the level the win unlocked.
TEST_F(MapTest, WinningALevelChosenOnTheMapMovesTheMarkerToTheNextLevel) {
    prefs().setInt(kTutorialProgressKey, 4);  // a player past the guided games
    openMap({{12, {false, 0, 0}}});
    EXPECT_EQ(faceOf(button(13)), "button_locked");
    tapLevel(12);
    ASSERT_TRUE(d().click("PlayButton"));
    for (int i = 0;
         i < 300 && !(TurnController::instance && session().playState == PlayState::Playing); ++i)
        d().frames(1);
    ASSERT_EQ(Engine::get().sceneName(), kPlayScene);
    ASSERT_EQ(session().chosenLevel->level, 12);

    GameClock::instance->win();
    d().seconds(1.5f);
    ASSERT_TRUE(d().click("WinNextButton"));
    untilDrawn();
    ASSERT_EQ(Engine::get().sceneName(), kMapScene);
    EXPECT_EQ(session().mapMarkerTarget, 12);
    // The saved progress came back with the map: 12 rated, 13 open.
    EXPECT_GT(session().records[11]->stars, 0);
    EXPECT_FALSE(session().records[12]->locked);
    EXPECT_EQ(faceOf(button(13)), "button_meadow");
    d().seconds(1.05f);
    ASSERT_TRUE(popUp().activeSelf());
    EXPECT_EQ(camera().chosenRecord, session().records[12]);
    Vec3 at = button(13)->transform().position();
    EXPECT_NEAR(markerPos().x, at.x, 1e-4f);
    EXPECT_NEAR(markerPos().y, at.y, 1e-4f);
    EXPECT_FLOAT_EQ(prefs().getFloat(kMapPositionKey, -1), at.y);
}

}  // namespace zs::test

#include <string>

#include "modes/game_session.h"
#include "platform/render/sprite_renderer.h"
#include "play/game_controller.h"
#include "play/timer.h"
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
    prefs().setInt("FristGuidance", 4);  // a player past the guided games
    openMap({{12, {false, 0, 0}}});
    EXPECT_EQ(faceOf(button(13)), "button_locked");
    tapLevel(12);
    ASSERT_TRUE(d().click("PlayButton"));
    for (int i = 0; i < 300 && !(GameController::action &&
                                 GameController::action->GameState == Timer::PLAYING);
         ++i)
        d().frames(1);
    ASSERT_EQ(Engine::get().sceneName(), "PlayScene");
    ASSERT_EQ(GameSession::chosenLevel->level, 12);

    Timer::timer->Win();
    d().seconds(1.5f);
    ASSERT_TRUE(d().click("WinNextButton"));
    untilDrawn();
    ASSERT_EQ(Engine::get().sceneName(), "MapScene");
    EXPECT_EQ(MapCamera::markerTarget, 12);
    // The saved progress came back with the map: 12 rated, 13 open.
    EXPECT_GT(Progress::records[11]->stars, 0);
    EXPECT_FALSE(Progress::records[12]->locked);
    EXPECT_EQ(faceOf(button(13)), "button_meadow");
    d().seconds(1.05f);
    ASSERT_TRUE(popUp().activeSelf());
    EXPECT_EQ(camera().chosenRecord, Progress::records[12]);
    Vec3 at = button(13)->transform().position();
    EXPECT_NEAR(markerPos().x, at.x, 1e-4f);
    EXPECT_NEAR(markerPos().y, at.y, 1e-4f);
    EXPECT_FLOAT_EQ(prefs().getFloat("LASTPOS", -1), at.y);
}

}  // namespace zs::test

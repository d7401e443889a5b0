/*
 * Checks the level map as a player meets it: what the buttons show, what taps, drags and the back
 * key do, and where the camera and marker stand when the map opens. Each test writes saved
 * progress, opens the map through the fixture, acts through the headless driver and then reads
 * sprites, texts, preferences and the session. Saved position and marker target are read as the
 * map opens, so tests set them before loading it. Many checks compare records by pointer, because
 * buttons, pop-up and session must share the same object.
 */
#include <string>
#include <vector>

#include "modes/current_game.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "progress/level_button.h"
#include "session/game_session.h"
#include "session/stored_names.h"
#include "tests/progress/map_fixture.h"

namespace zs::test {

namespace {

// The index is the child's place in the hierarchy. On a level button 0 is the face, 1 the number
// and 2 to 4 the stars; on the pop-up the stars are 1 to 3.
GameObject* childOf(GameObject* o, int index) {
    return o->transform().getChild(index)->gameObject();
}

// A missing renderer and a renderer without a sprite both give the empty string, which the tests
// read as nothing shown.
std::string spriteName(GameObject* o) {
    auto* r = o->getComponent<SpriteRenderer>();
    return r && r->sprite ? r->sprite->name : "";
}

std::string popUpStar(GameObject& popUp, int index) {
    auto* image = childOf(&popUp, index)->getComponent<Image>();
    return image && image->sprite ? image->sprite->name : "";
}

// The child must exist and carry a Text, as neither is checked. The best score's object is named
// by the same constant as its preference key.
std::string popUpText(GameObject& popUp, const std::string& name) {
    return popUp.transform().find(name)->gameObject()->getComponent<Text>()->text;
}

}  // namespace

TEST_F(MapTest, ButtonsShowTheLockAndStarsOfTheirSavedLevel) {
    openMap({{2, {false, 1, 900}},
             {3, {false, 3, 2000}},
             {25, {false, 0, 0}},
             {49, {false, 2, 10}},
             {50, {false, 0, 0}},
             {60, {false, 7, 10}},
             {95, {false, 2, 10}}});
    struct Case {
        int level;
        std::string face;
        int stars;
        std::string star;
        bool tappable;
    };
    // The rows sit around the places where the face changes: 49 and 50 still have the beach face
    // while 51 already has the plain locked one, and 25 and 26 show the beach face open and
    // locked.
    const std::vector<Case> cases = {
        {1, "button_meadow", 0, "", true},
        {2, "button_meadow", 1, "star_earned", true},
        {3, "button_meadow", 3, "star_earned", true},
        {4, "button_locked", 0, "", false},
        {25, "button_beach", 0, "", true},
        {26, "button_beach_locked", 0, "", false},
        {49, "button_beach", 2, "star_earned", true},
        {50, "button_beach", 0, "", true},
        {51, "button_locked", 0, "", false},
        // A record claiming seven stars fills the three slots and no more.
        {60, "button_jungle", 3, "star_earned", true},
        {95, "button_snow", 2, "star_earned_snow", true},
        {100, "button_locked", 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameObject* b = button(c.level);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->name, std::to_string(c.level));
        EXPECT_EQ(b->getComponent<LevelButton>()->record, session().records[c.level - 1]);
        EXPECT_EQ(spriteName(childOf(b, 0)), c.face);
        int shown = 0;
        // Counts the filled slots and checks that they have no gap. Stars in slots 2 and 4 alone
        // would fail at slot 4, where slot - 2 is 2 but shown - 1 is 1.
        for (int slot = 2; slot <= 4; ++slot) {
            std::string s = spriteName(childOf(b, slot));
            if (!s.empty()) {
                ++shown;
                EXPECT_EQ(s, c.star);
                EXPECT_EQ(slot - 2, shown - 1) << "stars fill the first slots";
            }
        }
        EXPECT_EQ(shown, c.stars);
        // A locked level is untappable because its collider is off, and its number is hidden as
        // well.
        EXPECT_EQ(b->getComponent<Collider2D>()->enabled, c.tappable);
        EXPECT_EQ(childOf(b, 1)->activeSelf(), c.tappable);
        EXPECT_EQ(childOf(b, 1)->getComponent<TextMesh>()->text, std::to_string(c.level));
    }
    // level 50 changes to the jungle face with its first star.
    LevelButton* fifty = button(50)->getComponent<LevelButton>();
    // The button holds the session's own record, so the change is made there and showRecord()
    // draws the button again from it.
    fifty->record->stars = 1;
    fifty->showRecord();
    EXPECT_EQ(spriteName(childOf(button(50), 0)), "button_jungle");
    EXPECT_EQ(spriteName(childOf(button(50), 2)), "star_earned");
    // A locked level shows no stars even if its record holds some.
    LevelButton* four = button(4)->getComponent<LevelButton>();
    four->record->stars = 2;
    four->showRecord();
    EXPECT_EQ(spriteName(childOf(button(4), 2)), "");
}

TEST_F(MapTest, TappingALevelOpensItsPopUpAndRemembersTheButton) {
    // Level 8 is open too, so when its tap is ignored later the cause is the open pop-up and not a
    // lock.
    openMap({{7, {false, 2, 1500}}, {8, {false, 0, 0}}});
    tapLevel(7);
    ASSERT_TRUE(popUp().activeSelf());
    EXPECT_TRUE(camera().popUpOpen);
    // Level 7 is at index 6, and the comparison is by pointer: the pop-up works on the session's
    // record, not on a copy.
    EXPECT_EQ(camera().chosenRecord, session().records[6]);
    EXPECT_EQ(popUpStar(popUp(), 1), "popup_star_on");
    EXPECT_EQ(popUpStar(popUp(), 2), "popup_star_on");
    EXPECT_EQ(popUpStar(popUp(), 3), "popup_star_off");
    EXPECT_EQ(popUpText(popUp(), kBestScoreKey), "Best score: 1500");
    EXPECT_EQ(popUpText(popUp(), "LevelNumber"), "Level 7");
    Vec3 at = button(7)->transform().position();
    // Opening the pop-up also stores the button's position, height and x under separate keys,
    // which is where the marker stands when the map is next opened.
    EXPECT_FLOAT_EQ(prefs().getFloat(kMapPositionKey, -1), at.y);
    EXPECT_FLOAT_EQ(prefs().getFloat(kMapPositionXKey, -1), at.x);
    EXPECT_FLOAT_EQ(markerPos().x, at.x);
    EXPECT_FLOAT_EQ(markerPos().y, at.y);
    // While the pop-up is open the map ignores taps on other levels.
    EXPECT_FALSE(session().levelTapsEnabled);
    d().tap(screenOf(8));
    EXPECT_EQ(camera().chosenRecord, session().records[6]);

    // The close button shuts it; a level with no stars shows three empty ones.
    ASSERT_TRUE(d().click("CloseButton"));
    EXPECT_FALSE(popUp().activeSelf());
    EXPECT_TRUE(session().levelTapsEnabled);
    tapLevel(8);
    ASSERT_TRUE(popUp().activeSelf());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(popUpStar(popUp(), i), "popup_star_off");
    EXPECT_EQ(popUpText(popUp(), kBestScoreKey), "Best score: 0");
    EXPECT_EQ(popUpText(popUp(), "LevelNumber"), "Level 8");
}

TEST_F(MapTest, ALockedLevelIgnoresTaps) {
    openMap({});
    tapLevel(2);
    EXPECT_FALSE(popUp().activeSelf());
    // A tap that is taken stores this key, so its absence shows that the locked button did not
    // react at all.
    EXPECT_FALSE(prefs().hasKey(kMapPositionXKey));
}

TEST_F(MapTest, PlayStartsTheLevelOnTheSharedRecord) {
    openMap({{7, {false, 2, 1500}}});
    // Starts from the other mode, so that the check below can pass only if the play button sets
    // the mode.
    session().mode = Mode::Classic;
    tapLevel(7);
    ASSERT_TRUE(d().click("PlayButton"));
    EXPECT_EQ(session().mode, Mode::Level);
    EXPECT_EQ(session().chosenLevel, session().records[6]);
    d().frames(2);
    EXPECT_EQ(Engine::get().sceneName(), kPlayScene);
    EXPECT_EQ(session().chosenLevel->name, "7");
}

TEST_F(MapTest, BackClosesThePopUpFirstAndThenGoesHome) {
    openMap({{3, {false, 1, 10}}});
    tapLevel(3);
    ASSERT_TRUE(popUp().activeSelf());
    d().back();
    EXPECT_FALSE(popUp().activeSelf());
    EXPECT_EQ(Engine::get().sceneName(), kMapScene);
    d().back();
    d().frames(2);
    EXPECT_EQ(Engine::get().sceneName(), kHomeScene);
}

TEST_F(MapTest, ADragThatStartsOnAButtonScrollsWithinTheLimitsAndOpensNothing) {
    openMap({{3, {false, 1, 10}}});
    showButton(3);
    Vec2 at = screenOf(3);
    const float before = cameraPos().y;
    // The press lands on an open level's button, so a drag mistaken for a tap would open its
    // pop-up. The finger then moves 150 in ten steps of 15.
    d().press(at);
    // Finger up: the map follows it and the camera goes down.
    for (int i = 1; i <= 10; ++i) d().hold({at.x, at.y + 15.0f * i});
    d().release({at.x, at.y + 150});
    EXPECT_FALSE(popUp().activeSelf());
    EXPECT_LT(cameraPos().y, before);
    // The lower limit of the camera is 0; the small margin only allows for rounding.
    EXPECT_GE(cameraPos().y, -1e-3f);
    // The face is not left looking pressed.
    EXPECT_FLOAT_EQ(childOf(button(3), 0)->transform().localScale().y, 0.8f);
    // A long drag down stops at the top of the map, a glide included.
    d().press({240, 100});
    // The steps take the finger from 100 down to -15900, far more than the map's whole height, so
    // the limit is what stops the camera.
    for (int i = 1; i <= 40; ++i) d().hold({240, 100.0f - 400.0f * i});
    d().release({240, -15000});
    // The map may glide on after the release, so the check waits a second to catch a glide that
    // runs past the limit.
    d().seconds(1);
    EXPECT_NEAR(cameraPos().y, MapCamera::kMaxLastPosition, 1e-2f);
    // A tap that does not move still opens a pop-up after a drag.
    tapLevel(3);
    EXPECT_TRUE(popUp().activeSelf());
}

TEST_F(MapTest, TheRememberedPositionScrollsTheMapWithinItsLimits) {
    struct Case {
        float saved;
        float camera;
    };
    // 30 lies inside the limits and is used as it is, 120 is cut to 98.8 and -4 is raised to 0.
    for (Case c : {Case{30, 30}, Case{120, 98.8f}, Case{-4, 0}}) {
        SCOPED_TRACE("LASTPOS " + std::to_string(c.saved));
        prefs().setFloat(kMapPositionKey, c.saved);
        prefs().setFloat(kMapPositionXKey, 0.5f);
        openMap({});
        EXPECT_NEAR(cameraPos().y, c.camera, 1e-3f);
        // Camera and scrolled container must agree, or the next drag would start from a different
        // place than the one shown.
        EXPECT_NEAR(camera().container->anchoredPosition.y, camera().containerYFor(c.camera),
                    1e-2f);
        // The marker stands where the player left it, unclamped.
        EXPECT_FLOAT_EQ(markerPos().y, c.saved);
        EXPECT_FLOAT_EQ(markerPos().x, 0.5f);
    }
}

TEST_F(MapTest, AChosenLevelIsWhereTheMapReopens) {
    openMap({{40, {false, 1, 10}}});
    // First visit: nothing chosen yet, so the marker goes to level 1.
    EXPECT_NEAR(cameraPos().y, 0, 1e-3f);
    // Gives the marker time to reach the first level.
    d().seconds(2);
    EXPECT_FLOAT_EQ(markerPos().x, button(1)->transform().position().x);
    EXPECT_FLOAT_EQ(markerPos().y, button(1)->transform().position().y);

    tapLevel(40);
    ASSERT_TRUE(popUp().activeSelf());
    Vec3 at = button(40)->transform().position();
    // This form reloads the scene without writing the progress again, so the position stored by
    // the tap is what the map opens on.
    openMap();
    EXPECT_NEAR(cameraPos().y, at.y, 1e-3f);
    EXPECT_FLOAT_EQ(markerPos().y, at.y);
    // Longer than the wait after which the marker stood on level 1 above, so a wrong move back
    // there would have shown by now.
    d().seconds(2.5f);
    EXPECT_FLOAT_EQ(markerPos().x, at.x) << "a chosen level keeps the marker";
}

TEST_F(MapTest, AfterAWinTheMarkerFliesToTheNextLevelAndItsPopUpOpens) {
    openMap({{12, {false, 3, 4000}}, {13, {false, 0, 0}}});
    tapLevel(12);
    ASSERT_TRUE(d().click("CloseButton"));
    // The play scene's next button hands the level just won to the map.
    session().mapMarkerTarget = 12;
    Engine::get().loadScene(kMapScene);
    untilDrawn();
    Vec3 from = markerPos();
    // The target 12 is the number of the level won and also the index, counted from 0, of the next
    // button, so the flight ends at level 13.
    Vec3 to = button(13)->transform().position();
    EXPECT_FALSE(session().levelTapsEnabled) << "no taps during the flight";
    // Halfway through, the marker must be clear of both ends, which a jump straight to the target
    // would fail.
    d().seconds(0.5f);
    Vec3 mid = markerPos();
    EXPECT_GT(Vec3::distance(mid, from), 0.05f);
    EXPECT_GT(Vec3::distance(mid, to), 0.05f);
    EXPECT_FALSE(popUp().activeSelf());
    // With the half second above this makes 1.05 seconds, by which time the flight is over and the
    // pop-up is open.
    d().seconds(0.55f);
    ASSERT_TRUE(popUp().activeSelf());
    EXPECT_EQ(camera().chosenRecord, session().records[12]);
    EXPECT_EQ(popUpText(popUp(), "LevelNumber"), "Level 13");
    EXPECT_FLOAT_EQ(prefs().getFloat(kMapPositionKey, -1), to.y);
    EXPECT_FLOAT_EQ(prefs().getFloat(kMapPositionXKey, -1), to.x);
    EXPECT_NEAR(markerPos().x, to.x, 1e-4f);
    EXPECT_NEAR(markerPos().y, to.y, 1e-4f);
}

TEST_F(MapTest, AMarkerIndexThatNamesNoButtonMovesNothing) {
    // Valid indexes run from 0 to 99. 100 is the first one past the end, which is what winning the
    // last level hands over, and -1 is the first one before the start.
    for (int index : {100, 297, -1, -7}) {
        SCOPED_TRACE("index " + std::to_string(index));
        prefs().setFloat(kMapPositionKey, 3);
        prefs().setFloat(kMapPositionXKey, 1);
        session().mapMarkerTarget = index;
        openMap({{100, {false, 3, 10}}});
        // Longer than a real flight takes, so a marker that was going to move would have arrived.
        d().seconds(1.5f);
        EXPECT_FALSE(popUp().activeSelf());
        // A flight turns taps off until it ends, so an index without a flight must not leave the
        // map deaf to them.
        EXPECT_TRUE(session().levelTapsEnabled);
        EXPECT_FLOAT_EQ(markerPos().y, 3);
        EXPECT_FLOAT_EQ(prefs().getFloat(kMapPositionKey, -1), 3);
    }
}

}  // namespace zs::test

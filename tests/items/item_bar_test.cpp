/*
 * These tests work the item buttons on a running board by pressing, dragging and releasing, and
 * check what happens to the count and to the pieces. A count lives in three places that must
 * agree: the button's number, its text and the stored preference. A test that changes the
 * preference has to call loadCount before the button knows of it. Time passes only when the driver
 * is told to run frames or seconds, so the waits decide which stage of an effect is seen.
 */
#include "item_fixture.h"
#include "items/power_marker.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

class ItemBarTest : public ItemTest {
protected:
    // The fade sits on the button's first child, so that child must exist and carry a CanvasGroup.
    float opacity(ItemButton& item) {
        return item.transform().getChild(0)->gameObject()->getComponent<CanvasGroup>()->alpha;
    }
    bool pressable(ItemButton& item) {
        return item.gameObject()->getComponent<Image>()->raycastTarget;
    }
    // Taking the captured lines also empties the log, so a call counts only what was written since
    // the last one. Empty it before the step under test.
    int logged(const std::string& part) {
        int n = 0;
        for (const std::string& l : Log::takeCaptured())
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(ItemBarTest, StoredCountsAreReadShownAndKept) {
    struct Case {
        const char* stored;  // nullptr: missing
        int count;
        const char* shown;
        const char* storedAfter;
        bool usable;
        int logLines;
    };
    // A missing count becomes 5 and is stored at once, and a negative one is raised to 0 and
    // stored. Text that is not wholly a number, such as "3x", also plays as 5 but stays in the
    // store as it was.
    const Case cases[] = {
        {nullptr, 5, "5", "5", true, 0}, {"7", 7, "7", "7", true, 0},
        {"0", 0, "0", "0", false, 0},    {"-2", 0, "0", "0", false, 0},
        {"abc", 5, "5", "abc", true, 1}, {"3x", 5, "5", "3x", true, 1},
    };
    startBoard(1);
    ItemButton& hammer = button(kHammer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        if (c.stored)
            prefs().setString(kHammerCountKey, c.stored);
        else
            prefs().deleteKey(kHammerCountKey);
        Log::takeCaptured();
        // Loaded twice, as after an award: an unreadable text is logged once.
        for (int i = 0; i < 2; ++i) {
            hammer.loadCount();
            hammer.checkCount();
        }
        EXPECT_EQ(hammer.count, c.count);
        EXPECT_EQ(hammer.countText->text, c.shown);
        EXPECT_EQ(prefs().getString(kHammerCountKey), c.storedAfter);
        EXPECT_EQ(pressable(hammer), c.usable);
        EXPECT_FLOAT_EQ(opacity(hammer), c.usable ? 1.0f : 0.5f);
        EXPECT_EQ(logged(kHammerCountKey), c.logLines);
    }
    // The next real change replaces the unreadable text.
    hammer.useOne();
    // Relies on the last case being an unreadable one: "3x" was played as 5, so one use stores 4.
    EXPECT_EQ(prefs().getString(kHammerCountKey), "4");
}

TEST_F(ItemBarTest, EveryButtonStartsAtFiveOnAFreshInstall) {
    startBoard(1);
    for (int i = 0; i < 5; ++i) {
        ItemButton& item = button(i);
        EXPECT_EQ(item.count, 5) << i;
        EXPECT_EQ(item.countText->text, "5") << i;
        EXPECT_EQ(prefs().getString(ItemButton::keyOf(item.itemType)), "5") << i;
    }
}

TEST_F(ItemBarTest, TheLastHammerGreysTheButtonAndNothingMoreCanBeUsed) {
    startBoard(1);
    layout();
    ItemButton& hammer = button(kHammer);
    prefs().setString(kHammerCountKey, "1");
    hammer.loadCount();
    hammer.checkCount();
    aimAndRelease(hammer, {{2, 2}});
    EXPECT_TRUE(empty(2, 2));
    EXPECT_EQ(prefs().getString(kHammerCountKey), "0");
    EXPECT_FALSE(pressable(hammer));
    EXPECT_FLOAT_EQ(opacity(hammer), 0.5f);
    d().seconds(1.5f);
    // Holds on to this very object, because a piece that was removed and refilled would be another
    // object even if it looked the same.
    Ref<GameObject> keep(object(4, 4));
    aimAndRelease(hammer, {{4, 4}});
    EXPECT_EQ(object(4, 4), keep.get());
    EXPECT_EQ(prefs().getString(kHammerCountKey), "0");
}

TEST_F(ItemBarTest, AimingFollowsTheFingerAndKeepsOnlyPiecesTheItemCanTake) {
    std::vector<std::string> map = fullMap();
    // Map rows are listed from the top, so y = 3 is entry 5.
    map[8 - 3] = "1 1 1 3 1 1 1";  // a layered piece at (3,3)
    struct Case {
        const char* name;
        int button;
        std::vector<std::pair<int, int>> path;  // (-1,-1): off the board
        bool used;
        int goneX, goneY;
    };
    // The release acts on the target, not on the slot under the finger. The rocket cannot take the
    // layered piece, so its target stays at (2, 3) and that piece goes. Leaving the board clears
    // the target, and the count stays at 5.
    const Case cases[] = {
        {"hammer onto the layered piece", kHammer, {{2, 3}, {3, 3}}, true, 3, 3},
        {"rocket from an animal onto the layered piece", kRocket, {{2, 3}, {3, 3}}, true, 2, 3},
        {"hammer dragged off the board", kHammer, {{2, 3}, {-1, -1}}, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startBoard(1, map);
        layout();
        ItemButton& item = button(c.button);
        Ref<GameObject> layered(object(3, 3));
        d().press(screenOfButton(item));
        EXPECT_TRUE(item.aiming);
        Vec2 at{};
        for (auto [x, y] : c.path) {
            at = x < 0 ? Vec2{240, 790} : screenOf(x, y);
            d().hold(at);
            if (x >= 0) {
                ASSERT_TRUE(item.target);
                EXPECT_TRUE(item.aimMarker->activeSelf());
                EXPECT_TRUE(item.dragIcon->activeSelf());
            }
        }
        EXPECT_EQ(static_cast<bool>(item.target), c.used);
        d().release(at);
        EXPECT_FALSE(item.aiming);
        EXPECT_FALSE(item.aimMarker->activeSelf());
        EXPECT_FALSE(item.dragIcon->activeSelf());
        EXPECT_EQ(item.count, c.used ? 4 : 5);
        if (c.goneX >= 0) {
            EXPECT_TRUE(empty(c.goneX, c.goneY));
        }
        // In the first case the layered piece is the one removed, so only the other two can ask
        // for it to be unharmed.
        if (c.goneX != 3) {
            EXPECT_EQ(object(3, 3), layered.get());
        }
        // The first and third cases both use the hammer and both expect to start from 5, so
        // nothing may carry over from one case to the next.
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(ItemBarTest, AGameThatEndsWhileAimingTakesNoItem) {
    startBoard(1);
    layout();
    ItemButton& rocket = button(kRocket);
    Ref<GameObject> aimed(object(2, 2));
    d().press(screenOfButton(rocket));
    d().hold(screenOf(2, 2));
    ASSERT_EQ(rocket.target, aimed);
    // The aim began while the game was still running, so the release has to look at the play state
    // again. It must still end the aim and hide the marker.
    session().playState = PlayState::Won;
    d().release(screenOf(2, 2));
    EXPECT_EQ(object(2, 2), aimed.get());
    EXPECT_EQ(rocket.count, 5);
    EXPECT_FALSE(rocket.aiming);
    EXPECT_FALSE(rocket.aimMarker->activeSelf());
}

TEST_F(ItemBarTest, TheHourglassOffersARenewalThatOnlyTheYesButtonUses) {
    startBoard(1);
    layout();
    ItemButton& hourglass = button(kHourglass);
    for (const char* no : {"close", "DontUseHourglass"}) {
        SCOPED_TRACE(no);
        Ref<GameObject> before(object(3, 3));
        // Released anywhere: the offer opens.
        aimAndRelease(hourglass, {{3, 3}});
        ASSERT_TRUE(gc().hourglassOffer->activeSelf());
        ASSERT_TRUE(EventSystem::clickButton(no));
        // Longer than the 1.5 seconds in which a renewal replaces the piece further down, so a
        // wrongly started one would show.
        d().seconds(2);
        EXPECT_FALSE(gc().hourglassOffer->activeSelf());
        EXPECT_EQ(items().hourglassAnswer, 0);
        EXPECT_EQ(object(3, 3), before.get());
        EXPECT_EQ(prefs().getString(kHourglassCountKey), "5");
    }
    Ref<GameObject> before(object(3, 3));
    // A second release while the offer is open asks once more; one answer
    // uses one hourglass.
    aimAndRelease(hourglass, {});
    aimAndRelease(hourglass, {});
    ASSERT_TRUE(EventSystem::clickButton("UseHourglass"));
    // The hourglass is paid for when the answer is taken, before any piece has changed.
    d().frames(1);
    EXPECT_FALSE(gc().hourglassOffer->activeSelf());
    EXPECT_EQ(prefs().getString(kHourglassCountKey), "4");
    d().seconds(0.5f);
    // Half a second in, the old piece is still in its slot and playing its way out; the new one
    // stands there a second later.
    EXPECT_TRUE(played(object(3, 3), kDisableClip));
    EXPECT_EQ(object(3, 3), before.get());
    d().seconds(1.0f);
    EXPECT_NE(object(3, 3), before.get());
    EXPECT_EQ(items().hourglassAnswer, 0);
    EXPECT_EQ(prefs().getString(kHourglassCountKey), "4");
}

TEST_F(ItemBarTest, AnAdvertRewardAddsOneToTheChosenActiveItem) {
    startBoard(1);
    // The buttons are fetched for the effect of the call alone. It has to come before
    // collectActiveItems, whose list is expected to name all five.
    for (int i = 0; i < 5; ++i) button(i);
    items().collectActiveItems();
    ASSERT_EQ(items().activeItemKeys,
              (std::vector<std::string>{kHammerCountKey, kColumnBombCountKey, kRowLightningCountKey,
                                        kRocketCountKey, kHourglassCountKey}));
    prefs().setString(kColumnBombCountKey, "2");
    button(kColumn).loadCount();
    // An index into activeItemKeys, where entry 1 is the column bomb.
    items().rewardItemIndex = 1;
    items().startRoutine("grantItem");
    Transform* icon = button(kColumn).transform().getChild(0);
    // Catches the icon at twice its size, partway through the routine; the count is checked after
    // another half second.
    d().seconds(0.85f);
    EXPECT_NEAR(icon->localScale().x, 2.0f, 1e-3);
    d().seconds(0.5f);
    EXPECT_EQ(prefs().getString(kColumnBombCountKey), "3");
    EXPECT_EQ(button(kColumn).count, 3);
    EXPECT_EQ(button(kColumn).countText->text, "3");

    // A full count stays full: it never runs past kMaxItemCount (nor wraps).
    for (const char* full : {"999", "2147483647"}) {
        prefs().setString(kColumnBombCountKey, full);
        button(kColumn).loadCount();
        items().startRoutine("grantItem");
        d().seconds(1.35f);
        EXPECT_EQ(prefs().getString(kColumnBombCountKey), "999") << full;
        EXPECT_EQ(button(kColumn).count, 999) << full;
    }
}

TEST_F(ItemBarTest, APowerMarkerOffAPieceGoesAndOneOnAPieceStaysUntilTheEnd) {
    startBoard(1);
    GameObject* tpl = fx().effectTemplates.at(2).get();
    Ref<GameObject> loose(Instantiate(*tpl));
    // Hung under the piece's first child, which is what sets it apart from the loose marker.
    Ref<GameObject> held(Instantiate(*tpl, piece(2, 2)->transform().getChild(0), false));
    ASSERT_TRUE(loose->getComponent<PowerMarker>());
    d().seconds(1.2f);
    EXPECT_TRUE(loose);
    // The loose marker's life ends between 1.2 and 1.3 seconds. The held one outlives that and
    // goes only once the game is lost.
    d().seconds(0.1f);
    EXPECT_FALSE(loose);
    EXPECT_TRUE(held);
    session().playState = PlayState::Lost;
    d().frames(2);
    EXPECT_FALSE(held);
}

}  // namespace
}  // namespace zs::test

/*
 * Checks which item buttons the play scene opens with and when a newly reached item is presented
 * in the showcase panel. Both depend on saved values: the highest level won, and a flag per item
 * that is 1 when armed and 2 once shown. startWith fills the session, creates the driver, writes
 * the saved values and only then runs the first frame, so start-up can read them. restart drops
 * the driver and then resets the engine, which lets one test run many cases.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/piece.h"
#include "board/piece_spawner.h"
#include "items/item_bar.h"
#include "modes/item_unlocks.h"
#include "modes/level_setup.h"
#include "platform/render/camera.h"
#include "platform/store/preference_store.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/play_fixture.h"
#include "session/game_session.h"
#include "session/stored_names.h"
#include "tutorial/tutorial.h"

namespace zs::test {
namespace {

using Prefs = std::vector<std::pair<std::string, int>>;

// The play scene of a player who has finished both guided games, started
// with the given saved values.
class ItemUnlocksTest : public PlayTest {
protected:
    void startWith(int mode, int level, const Prefs& prefs) {
        auto p = std::make_shared<LevelRecord>();
        p->level = level;
        p->name = mode == 1 ? std::to_string(level) : "classic";
        session().chosenLevel = p;
        session().mode = Mode(mode);
        driver_ = std::make_unique<HeadlessDriver>(RuntimeOptions{
            .dataDir = std::nullopt, .persistent = false, .seed = 1, .firstScene = kPlayScene});
        // Written before the caller's values, so a case could still replace it by naming the same
        // key.
        PreferenceStore::current().setInt(kTutorialProgressKey, 4);
        for (const auto& [key, value] : prefs) PreferenceStore::current().setInt(key, value);
        driver_->frames(1);
    }
    void restart() {
        driver_.reset();
        Engine::get().reset();
    }
    LevelSetup& levelSetup() { return *LevelSetup::instance; }
    // Counts the active buttons by adding their flags, each of which is 0 or 1.
    int shownButtons() {
        int n = 0;
        for (const auto& b : levelSetup().itemButtons) n += b->activeSelf();
        return n;
    }
    // A flag that was never saved reads as 0, which differs from both armed (1) and shown (2).
    static int flag(const char* key) { return PreferenceStore::current().getInt(key, 0); }
    static Vec2 centre(GameObject* o) {
        Rect r = o->getComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

TEST_F(ItemUnlocksTest, TheHighestLevelWonShowsTheFirstButtonsOfTheBar) {
    struct Case {
        int lastLevel;
        int shown;
    };
    // Buttons appear at 1, 8, 19, 29 and 39 levels won. Most cases sit on either side of such a
    // step, for example 18 with two buttons and 19 with three.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{7, 1}, Case{8, 2}, Case{18, 2}, Case{19, 3},
                   Case{25, 3}, Case{28, 3}, Case{29, 4}, Case{38, 4}, Case{39, 5}, Case{90, 5}}) {
        SCOPED_TRACE(c.lastLevel);
        startWith(1, 5, {{kLastLevelKey, c.lastLevel}});
        untilPlaying();
        EXPECT_EQ(shownButtons(), c.shown);
        // The count alone would accept gaps; this requires the shown buttons to be the first ones.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(levelSetup().itemButtons[static_cast<size_t>(i)]->activeSelf(), i < c.shown)
                << i;
        EXPECT_EQ(levelSetup().itemBar->activeSelf(), c.lastLevel > 0);
        // The active items are what adverts and awards draw from.
        EXPECT_EQ(static_cast<int>(ItemBar::instance->activeItemKeys.size()), c.shown);
        restart();
    }
}

TEST_F(ItemUnlocksTest, AnItemIsShowcasedOnceTheFirstTimeItsLevelIsPlayed) {
    struct Case {
        const char* name;
        int mode, level, lastLevel;
        Prefs flags;
        int item;  // showcased item, -1 none
        bool tutorial;
    };
    // Item 0 comes with level 2, item 1 with level 10 and item 4 with level 40. In these cases the
    // highest level won is the one just before. "hammer again" differs from the first case only in
    // its saved flag of 2, which is enough to keep the panel closed.
    const Case cases[] = {
        {"hammer on level 2", 1, 2, 1, {}, 0, true},
        {"hammer again", 1, 2, 1, {{kHammerShowcaseKey, 2}}, -1, false},
        {"column bomb on level 10", 1, 10, 9, {}, 1, true},
        {"hourglass on level 40", 1, 40, 39, {}, 4, false},
        {"a level that brings nothing", 1, 3, 2, {}, -1, false},
        {"classic game", 0, 2, 25, {{kHammerShowcaseKey, 1}}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs prefs = c.flags;
        prefs.push_back({kLastLevelKey, c.lastLevel});
        startWith(c.mode, c.level, prefs);
        const auto& table = ItemUnlocks::showcases();
        // level mode arms every flag never set; the showcased item's is 2.
        if (c.mode == 1)
            for (size_t i = 0; i < table.size(); ++i) {
                // A flag saved beforehand keeps its value, so 2 stays 2 in "hammer again". The
                // classic case is left out because it does not arm flags.
                int expected = 1;
                for (const auto& [key, value] : c.flags)
                    if (key == table[i].flagKey) expected = value;
                if (static_cast<int>(i) == c.item) expected = 2;
                EXPECT_EQ(flag(table[i].flagKey), expected) << table[i].flagKey;
            }
        EXPECT_EQ(levelSetup().showcasePanel->activeSelf(), c.item >= 0);
        if (c.item < 0) {
            // Leaves time for a tutorial to begin if one were wrongly going to. This branch needs
            // its own restart, since continue skips the one at the end of the loop.
            d().seconds(4);
            EXPECT_FALSE(Tutorial::running());
            restart();
            continue;
        }
        const ItemShowcase& shown = table[static_cast<size_t>(c.item)];
        EXPECT_EQ(levelSetup().showcaseText->text, shown.text);
        SpriteRef picture = levelSetup().showcasePicture->getComponent<Image>()->sprite;
        ASSERT_TRUE(picture);
        // The table stores a path with its folder, while the loaded sprite carries only the last
        // part.
        EXPECT_EQ("Items/" + picture->name, shown.picture);
        GameObject* itemButton = levelSetup().itemButtons[static_cast<size_t>(c.item)].get();
        EXPECT_TRUE(itemButton->activeSelf());

        // Spun in, the text shows and waits for the tap.
        d().seconds(1.1f);
        EXPECT_TRUE(levelSetup().showcaseText->gameObject()->activeSelf());
        d().seconds(3);
        EXPECT_TRUE(levelSetup().showcasePanel->activeSelf());
        // The board's pieces are out of reach under the panel.
        Piece* under = nullptr;
        // Both loops stop at the first piece found; which piece it is does not matter, as the open
        // panel must block the whole board.
        for (int x = 0; x < kBoardWidth && !under; ++x)
            for (int y = 0; y < kBoardHeight && !under; ++y)
                under = PieceSpawner::instance->pieceAt(x, y);
        ASSERT_NE(under, nullptr);
        Vec3 screen = Camera::main()->worldToScreenPoint(under->transform().position());
        EXPECT_EQ(gc().touchedPiece(screen), nullptr);
        ASSERT_TRUE(EventSystem::clickButton("NewItemShowcase"));
        // The tap takes effect in the next frame, where the text is hidden and the flight begins.
        d().frames(1);
        EXPECT_FALSE(levelSetup().showcaseText->gameObject()->activeSelf());
        // Flies into its button at a quarter of its size (a few frames from
        // the end of the 2 s flight here).
        d().seconds(1.95f);
        Vec2 at = centre(levelSetup().showcasePicture.get()), to = centre(itemButton);
        EXPECT_NEAR(at.x, to.x, 12);
        EXPECT_NEAR(at.y, to.y, 12);
        EXPECT_NEAR(levelSetup().showcasePicture->transform().localScale().x, 0.25f, 0.02f);
        // Together with the 1.95 s above this passes the end of the flight, after which the panel
        // closes and the tap flag is reset for another showcase.
        d().seconds(0.2f);
        EXPECT_FALSE(levelSetup().showcasePanel->activeSelf());
        EXPECT_FALSE(levelSetup().showcaseTapped);
        // The tutorial is checked only after the panel has closed. The hourglass has a showcase
        // but no tutorial.
        EXPECT_EQ(Tutorial::running(), c.tutorial);
        restart();
    }
}

}  // namespace
}  // namespace zs::test

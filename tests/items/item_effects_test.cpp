/*
 * Aims items at chosen slots of a real board and checks what goes, what stays and what a use
 * costs. A test lays out known pieces, then either releases an item button over a slot or, for the
 * scene bombs, sets the selection and calls the bomb directly. Slots are compared straight after
 * the use, before a refill can fill the gaps, while scores and the end of the input block are read
 * after a further fraction of a second. Tests with several cases drop the driver and engine after
 * each one.
 */
#include "board/cell_grid.h"
#include "item_fixture.h"
#include "items/cross_bomb.h"
#include "items/one_bomb.h"
#include "modes/goal_slot.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

class ItemEffectsTest : public ItemTest {};

// The lines items clear: a special piece or a cell effect ends a side; the
// special pieces beside the line take one hit for each piece they border.
TEST_F(ItemEffectsTest, LineItemsClearUpToTheFirstBlockerOnEachSide) {
    struct Case {
        const char* name;
        int button;
        int x, y;
        int mapRow;           // row of the map line to change (y), -1 none
        const char* mapLine;  // its codes
        std::vector<std::pair<int, int>> gone;
        std::vector<std::pair<int, int>> kept;
        int hitX, hitY, typeAfterHit;  // a special piece's type after its hits
    };
    // Map codes run left to right from x 0. In the second case the 3 at x 1 ends the left side, so
    // x 2 to 6 go and that piece drops one layer to 102. In the third, the 4 at (0,5) borders one
    // cleared piece, (0,4), and drops to 103. In the last, ice at (3,6) stops the column at y 5.
    const Case cases[] = {
        {"full row",
         kRow,
         3,
         4,
         -1,
         "",
         {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}},
         {{3, 3}, {3, 5}},
         -1,
         -1,
         0},
        {"layered piece in the row",
         kRow,
         3,
         4,
         4,
         "1 3 1 1 1 1 1",
         {{2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}},
         {{0, 4}},
         1,
         4,
         102},
        {"layered pieces above the row",
         kRow,
         3,
         4,
         5,
         "4 1 1 1 1 1 3",
         {{0, 4}, {3, 4}, {6, 4}},
         {{0, 5}, {6, 5}},
         0,
         5,
         103},
        {"ice in the column",
         kColumn,
         3,
         2,
         6,
         "1 1 1 15 1 1 1",
         {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}},
         {{3, 6}, {3, 7}, {3, 8}},
         -1,
         -1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> map = fullMap();
        // The map lists the top row first, so row y is at index 8 - y: mapRow 6 changes map[2].
        if (c.mapRow >= 0) map[static_cast<size_t>(8 - c.mapRow)] = c.mapLine;
        startBoard(1, map);
        layout();
        // References to the pieces themselves, so that a different piece in the same slot fails
        // the check too.
        std::vector<Ref<GameObject>> kept;
        for (auto [x, y] : c.kept) kept.emplace_back(object(x, y));
        // Fetched before the count is read, because button() may have to run the frame that loads
        // it.
        ItemButton& item = button(c.button);
        int before = item.count;
        aimAndRelease(item, {{c.x, c.y}});
        for (auto [x, y] : c.gone) EXPECT_TRUE(empty(x, y)) << x << "," << y;
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(object(c.kept[i].first, c.kept[i].second), kept[i].get())
                << c.kept[i].first << "," << c.kept[i].second;
        if (c.hitX >= 0) {
            EXPECT_EQ(type(c.hitX, c.hitY), c.typeAfterHit);
        }
        EXPECT_EQ(item.count, before - 1);
        // Input is blocked while the line goes, and the board refills.
        EXPECT_TRUE(gc().inputBlocker->activeSelf());
        EXPECT_TRUE(refillLoop().enabled());
        d().seconds(0.25f);
        EXPECT_FALSE(gc().inputBlocker->activeSelf());
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(ItemEffectsTest, RocketTakesEveryPieceOfTheTargetsKindAndScoresEachOnce) {
    startBoard(1);
    layout({{0, 0, 6}, {4, 2, 6}, {6, 8, 6}, {2, 5, 6}});
    // Shows that the layout put no further piece of type 6 on the board, which the 4 in the score
    // check relies on.
    ASSERT_EQ(piecesOfType(6), 4);
    int others = 0;
    for (int t = 0; t < 6; ++t) others += piecesOfType(t);
    int score = CurrentGame::instance->score;
    aimAndRelease(button(kRocket), {{4, 2}});
    EXPECT_EQ(piecesOfType(6), 0);
    int left = 0;
    for (int t = 0; t < 6; ++t) left += piecesOfType(t);
    EXPECT_EQ(left, others);
    d().seconds(0.4f);
    // Ten points a piece make 40; a piece scored twice would push the difference above that.
    EXPECT_EQ(CurrentGame::instance->score - score, 4 * 10);
}

TEST_F(ItemEffectsTest, HammerRemovesALayeredPieceWholeAndBreaksIceAtOnce) {
    std::vector<std::string> map = fullMap();
    map[8 - 2] = "5 1 1 1 1 1 6";  // a four-layer piece at (0,2), a frozen one at (6,2)
    // Goals and map are overridden before start(), so that level 1 is built with them; the goal
    // counts below need both the layered and the frozen goal.
    ResourceStore::shared().setOverride(kGoalTableAsset,
                                        "id,condition1,condition2,condition3,condition4,"
                                        "condition5,time\n1,0C9999,7C3,8C1,,,270\n");
    mapOverride("1", map);
    start(kPlayScene, 1, 1);
    untilPlaying();
    d().seconds(1.5f);
    LevelSetup& levelSetup = *LevelSetup::instance;
    ASSERT_TRUE(levelSetup.layeredGoal && levelSetup.frozenGoal);
    ASSERT_EQ(type(0, 2), 105);
    ASSERT_EQ(type(6, 2), 106);

    aimAndRelease(button(kHammer), {{0, 2}});
    EXPECT_TRUE(empty(0, 2));
    // A layered piece that the hammer takes whole does not count towards its goal, while the ice
    // broken below does.
    EXPECT_EQ(levelSetup.layeredGoal->counted, 0);
    d().seconds(0.3f);

    Ref<GameObject> frozen(object(6, 2));
    aimAndRelease(button(kHammer), {{6, 2}});
    EXPECT_EQ(object(6, 2), frozen.get());
    EXPECT_LT(type(6, 2), piece::kAnimalCount);
    EXPECT_EQ(levelSetup.frozenGoal->counted, 1);
    EXPECT_FALSE(gc().inputBlocker->activeSelf());
    EXPECT_EQ(button(kHammer).count, ItemButton::kDefaultCount - 2);
}

TEST_F(ItemEffectsTest, RowLineGathersFarthestLeftFirstAndSkipsTheStar) {
    startBoard(1);
    layout();
    spawner().makeStar({5, 4});
    d().frames(1);
    // The target (3,4) is left out. The left side runs from x 0 inwards and the right side from x
    // 4 outwards; the star at x 5 is passed over without ending the line, so x 6 is still in it.
    std::vector<Piece*> line = ItemButton::rowLine({3, 4});
    std::vector<std::pair<int, int>> slots;
    for (Piece* p : line) slots.emplace_back(p->slotX(), p->slotY());
    std::vector<std::pair<int, int>> expected{{0, 4}, {1, 4}, {2, 4}, {4, 4}, {6, 4}};
    EXPECT_EQ(slots, expected);
    // The star is never a target.
    Ref<GameObject> star(object(5, 4));
    aimAndRelease(button(kRocket), {{5, 4}});
    EXPECT_EQ(object(5, 4), star.get());
    EXPECT_EQ(button(kRocket).count, ItemButton::kDefaultCount);
}

// The scene buttons' bombs on the selected piece: a line is used only with
// two pieces or more; the single bomb takes the piece alone.
TEST_F(ItemEffectsTest, CrossAndSingleBombsClearAroundTheSelectedPiece) {
    struct Case {
        const char* name;
        bool cross;
        int x, y;
        const char* row0;  // the map's bottom row
        int gone;
        std::vector<std::pair<int, int>> kept;
    };
    // The middle cross takes 7 in the row and 9 in the column, with the selected piece counted
    // once: 15. In the corner, ice at x 2 leaves one other piece in the row, too few to use it, so
    // the column alone goes: 9.
    const Case cases[] = {
        {"cross in the middle", true, 3, 4, "1 1 1 1 1 1 1", 15, {{2, 3}, {4, 5}}},
        {"cross with one piece in the row", true, 0, 0, "1 1 15 1 1 1 1", 9, {{1, 0}, {1, 1}}},
        {"single", false, 5, 5, "1 1 1 1 1 1 1", 1, {{5, 4}, {4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> map = fullMap();
        map[8] = c.row0;
        startBoard(1, map);
        layout();
        GameObject* holder = Engine::get().createObject("Bombs");
        auto* cross = holder->addComponent<CrossBomb>();
        auto* one = holder->addComponent<OneBomb>();
        d().frames(1);
        int before = 0;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) before += !empty(x, y);
        gc().selection = Ref<GameObject>(object(c.x, c.y));
        if (c.cross)
            cross->bombCross();
        else
            one->bombOne();
        // No frame runs between the bomb and this count, so a refill cannot hide a cleared slot.
        int after = 0;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) after += !empty(x, y);
        EXPECT_EQ(before - after, c.gone);
        EXPECT_TRUE(empty(c.x, c.y));
        for (auto [x, y] : c.kept) EXPECT_FALSE(empty(x, y)) << x << "," << y;
        EXPECT_TRUE(gc().inputBlocker->activeSelf());
        driver_.reset();
        Engine::get().reset();
    }
}

}  // namespace
}  // namespace zs::test

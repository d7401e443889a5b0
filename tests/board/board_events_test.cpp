#include <gtest/gtest.h>

#include "board/board_events.h"
#include "board_only_fixture.h"

namespace zs::test {
namespace {

using BoardEventsTest = BoardOnlyTest;

// No move anywhere: a 3-colour diagonal pattern never lines up after a swap.
const std::vector<std::string> kNoMove = {"0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0",
                                          "3 4 5 3 4 5 3", "0 1 2 0 1 2 0", "3 4 5 3 4 5 3",
                                          "0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0"};

// The move finder answers the board while it lives; once it is gone the
// board gets the answers of a scene without one: a move assumed, no notice.
TEST_F(BoardEventsTest, AGoneHandlerLeavesTheDefaultAnswers) {
    build(plainMap());
    put(kNoMove);
    const BoardEvents& events = boardEvents();
    ASSERT_TRUE(events.hasMove && events.noMoveShown && events.hintReset);
    EXPECT_FALSE(events.hasMove());
    EXPECT_TRUE(events.noMoveShown());

    Engine::get().destroyImmediate(moveFinder().gameObject());
    EXPECT_TRUE(events.hasMove());
    EXPECT_FALSE(events.noMoveShown());
    events.hintReset();
}

TEST_F(BoardEventsTest, EngineResetEmptiesTheSlots) {
    ASSERT_TRUE(boardEvents().hasMove);
    boardEvents().starPlaced = [](Piece*) {};
    driver_.reset();
    Engine::get().reset();
    EXPECT_FALSE(boardEvents().hasMove);
    EXPECT_FALSE(boardEvents().noMoveShown);
    EXPECT_FALSE(boardEvents().starPlaced);
}

}  // namespace
}  // namespace zs::test

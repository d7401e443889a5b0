#include "play/board_cursor.h"
#include "board_fixture.h"
#include "modes/current_game.h"
#include "platform/ui/focus_ring.h"
#include "session/game_session.h"

#include <functional>
#include <utility>

namespace zs::test {
namespace {

// The board cursor on the real play scene: keys through the headless driver.
class BoardCursorTest : public BoardTest {
protected:
    BoardCursor& cursor() { return *BoardCursor::instance; }
    std::pair<int, int> at() { return {cursor().column(), cursor().row()}; }
    void keys(std::initializer_list<Key> list) {
        for (Key k : list) d().key(k);
    }
    // A tap off the board hides the cursor.
    void tapAside() { d().tap({240, 690}); }
    bool frameOver(int x, int y) {
        GameObject* f = cursor().frame.get();
        if (!f || !f->activeSelf()) return false;
        Vec3 slot = spawner().pieceParent->transform().transformPoint(Vec3(float(x), float(y), 0));
        Vec3 p = f->transform().position();
        return std::abs(p.x - slot.x) < 1e-3f && std::abs(p.y - slot.y) < 1e-3f;
    }
    std::vector<int> types() {
        std::vector<int> t;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) t.push_back(type(x, y));
        return t;
    }
    // Column 4 makes a run of three when the piece at (3, 4) moves right.
    void layoutRunToTheRight() { layout({{3, 4, 5}, {4, 3, 5}, {4, 5, 5}, {4, 4, 6}}); }
};

// The first arrow shows the cursor on (3, 4) without moving it; arrows then
// move it a slot at a time and stop at the board's edges.
TEST_F(BoardCursorTest, FirstArrowShowsTheCursorOnTheMiddleSlotAndArrowsMoveItToTheEdges) {
    startBoard(0);
    EXPECT_FALSE(cursor().frame->activeSelf());
    struct Case {
        std::vector<Key> keys;
        std::pair<int, int> at;
        bool frameShows;
    };
    const Case cases[] = {
        {{Key::Left}, {3, 4}},
        {{Key::Left, Key::Left}, {2, 4}},
        {{Key::Right, Key::Right, Key::Up, Key::Up}, {4, 6}},
        {{Key::Left, Key::Left, Key::Left, Key::Left, Key::Left}, {0, 4}},
        {{Key::Right, Key::Right, Key::Right, Key::Right, Key::Right}, {6, 4}},
        {{Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up}, {3, 8}},
        {{Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down}, {3, 0}},
        {{Key::Down, Key::Left, Key::Left, Key::Left, Key::Left, Key::Down, Key::Down, Key::Down,
          Key::Down, Key::Down},
         {0, 0}},
    };
    for (const Case& c : cases) {
        tapAside();
        EXPECT_FALSE(cursor().shown()) << "a tap hides the cursor";
        for (Key k : c.keys) d().key(k);
        d().frames(1);
        EXPECT_EQ(at(), c.at) << c.keys.size() << " keys";
        EXPECT_TRUE(frameOver(c.at.first, c.at.second)) << c.keys.size() << " keys";
    }
    // Tab takes the keys to the play screen's buttons and the cursor steps
    // aside; the next arrow brings it back on its slot, the one after moves it.
    d().key(Key::Tab);
    d().frames(1);
    ASSERT_NE(FocusRing::focused(), nullptr);
    EXPECT_EQ(FocusRing::focused()->name, "PauseButton");
    EXPECT_FALSE(cursor().frame->activeSelf());
    d().key(Key::Up);
    d().frames(1);
    EXPECT_EQ(FocusRing::focused(), nullptr);
    EXPECT_TRUE(frameOver(0, 0));
    d().key(Key::Up);
    d().frames(1);
    EXPECT_TRUE(frameOver(0, 1));
}

// Enter and an arrow make the swap a drag makes: the same board and score
// from the same seed.
TEST_F(BoardCursorTest, EnterThenArrowSwapsAsADragDoes) {
    auto play = [&](const std::function<void()>& move) {
        startBoard(0);
        layoutRunToTheRight();
        move();
        d().seconds(3);
        auto result = std::make_pair(types(), CurrentGame::instance->score);
        TearDown();
        SetUp();
        return result;
    };
    auto byKeys = play([&] {
        keys({Key::Right, Key::Enter});
        EXPECT_EQ(gc().selection.get(), object(3, 4));
        EXPECT_TRUE(gc().selectionFrame->activeSelf());
        keys({Key::Right});
        d().frames(1);
    });
    auto byDrag = play([&] {
        d().frames(1);
        drag(3, 4, 4, 4);
    });
    EXPECT_GT(byKeys.second, 0);
    EXPECT_EQ(byKeys, byDrag);
}

// A swap that makes no run bounces back, as a refused drag does.
TEST_F(BoardCursorTest, RefusedSwapByKeysBouncesBack) {
    startBoard(0);
    layout();
    std::vector<int> before = types();
    GameObject* moved = object(3, 4);
    GameObject* other = object(3, 5);
    keys({Key::Up, Key::Space, Key::Up});
    d().seconds(1);
    EXPECT_EQ(types(), before);
    EXPECT_EQ(object(3, 4), moved);
    EXPECT_TRUE(played(moved, "MoveBack_Up"));
    EXPECT_TRUE(played(other, "MoveBack_Down"));
    EXPECT_EQ(gc().selection.get(), nullptr);
    EXPECT_EQ(CurrentGame::instance->score, 0);
}

// Paused or behind a pop-up the board leaves the arrows alone (the pop-up's
// buttons take them); on a piece a tap cannot touch (a tutorial's locked
// pieces) Enter selects nothing and the next arrow only moves the cursor.
TEST_F(BoardCursorTest, KeysDoNothingWhileTapsCouldNot) {
    struct Case {
        const char* name;
        std::function<void()> close, open;
        std::vector<Key> keys;
        std::pair<int, int> at;
        bool frameShows;
    };
    const Case cases[] = {
        {"paused",
         [this] { clock().pause(); },
         [this] { clock().resume(); },
         {Key::Up, Key::Left},
         {3, 4},
         false},
        {"pop-up",
         [] { Engine::get().find("AdPanel", true)->setActive(true); },
         [] { Engine::get().find("AdPanel", true)->setActive(false); },
         {Key::Up, Key::Left},
         {3, 4},
         false},
        {"locked piece",
         [this] { piece(3, 4)->canTouch = false; },
         [this] { piece(3, 4)->canTouch = true; },
         {Key::Enter, Key::Right},
         {4, 4},
         true},
    };
    startBoard(0);
    layoutRunToTheRight();
    std::vector<int> before = types();
    for (const Case& c : cases) {
        tapAside();
        d().key(Key::Right);
        c.close();
        d().frames(1);
        for (Key k : c.keys) d().key(k);
        d().frames(1);
        EXPECT_EQ(at(), c.at) << c.name;
        EXPECT_EQ(cursor().frame->activeSelf(), c.frameShows) << c.name;
        EXPECT_EQ(gc().selection.get(), nullptr) << c.name;
        c.open();
        d().frames(1);
        EXPECT_EQ(types(), before) << c.name;
    }
}

}  // namespace
}  // namespace zs::test

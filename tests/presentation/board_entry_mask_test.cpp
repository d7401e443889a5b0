#include "presentation/board_entry_mask.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/piece.h"
#include "board/piece_spawner.h"
#include "platform/render/sprite_renderer.h"
#include "play/play_fixture.h"

namespace zs::test {
namespace {

class BoardEntryMaskTest : public PlayTest {
protected:
    static std::vector<bool> shown(Piece* piece) {
        std::vector<bool> on;
        for (SpriteRenderer* r : piece->gameObject()->getComponentsInChildren<SpriteRenderer>())
            on.push_back(r->enabled);
        return on;
    }
};

// A piece dropping in from above the board stays out of sight until its
// centre comes below the board's top edge, then shows as it was.
TEST_F(BoardEntryMaskTest, APieceAboveTheBoardIsHiddenUntilItComesDown) {
    start(kPlayScene, 1);
    untilPlaying();
    Piece* piece = PieceSpawner::instance->pieceAt(1, 8);
    ASSERT_TRUE(piece);
    std::vector<bool> before = shown(piece);
    ASSERT_FALSE(before.empty());
    Transform& t = piece->transform();
    for (float y : {10.0f, 8.6f}) {
        SCOPED_TRACE(y);
        t.setLocalPosition({1, y, 0});
        d().frames(1);
        for (bool on : shown(piece)) EXPECT_FALSE(on);
    }
    t.setLocalPosition({1, 8.5f, 0});
    d().frames(1);
    EXPECT_EQ(shown(piece), before);
}

}  // namespace
}  // namespace zs::test

// A piece's destruction in the whole play scene: the order and the frames of
// its steps, the blast of a marked piece and the regroup slide.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/board_text.h"
#include "board/cell.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "modes/current_game.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/physics/collider.h"
#include "platform/resources/resource_store.h"
#include "platform/store/preference_store.h"
#include "play/game_clock.h"
#include "play/move_finder.h"
#include "play/score_keeper.h"
#include "play/turn_controller.h"
#include "session/game_session.h"
#include "session/stored_names.h"
#include "support/fresh_world.h"

namespace zs::test {
namespace {

// Seven kinds in a pattern where no swap makes a line and nothing stands in
// a run: a board on which nothing happens by itself.
std::vector<std::string> quietRows() {
    std::vector<std::string> rows;
    for (int y = 8; y >= 0; --y) {
        std::string r;
        for (int x = 0; x < 7; ++x) r += (x ? " " : "") + std::to_string((x + 3 * y) % 7);
        rows.push_back(r);
    }
    return rows;
}

std::string mapWithCodes(const std::vector<std::tuple<int, int, int>>& codes) {
    int grid[7][9];
    for (auto& col : grid)
        for (int& c : col) c = 1;
    for (auto [x, y, code] : codes) grid[x][y] = code;
    std::string s;
    for (int y = 8; y >= 0; --y)
        for (int x = 0; x < 7; ++x) s += std::to_string(grid[x][y]) + (x < 6 ? "\t" : "\n");
    return s;
}

class DestructionTest : public FreshWorldTest {
protected:
    void SetUp() override {
        FreshWorldTest::SetUp();
        Audio::setBackend(std::make_shared<HeadlessAudio>());
        Log::setEcho(false);
    }
    void TearDown() override {
        FreshWorldTest::TearDown();
        Log::setEcho(true);
    }

    // Classic play on `map`, past the start-up, with the quiet board laid.
    void start(const std::string& map) {
        ResourceStore::shared().setOverride("Maps/classic", map);
        openScene(kPlayScene, Mode::Classic, 0, 5);
        // A player who has finished both guided games: no tutorial.
        PreferenceStore::current().setInt(kTutorialProgressKey, 4);
        for (int i = 0;
             i < 300 && !(TurnController::instance && session().playState == PlayState::Playing);
             ++i)
            driver_->frames(1);
        ASSERT_EQ(session().playState, PlayState::Playing);
        driver_->seconds(2);
        std::string fault;
        ASSERT_TRUE(setBoardFromText(quietRows(), fault)) << fault;
        driver_->frames(1);
    }

    Piece* at(int x, int y) { return PieceSpawner::instance->pieceAt(x, y); }
    Cell* cell(int x, int y) { return CellGrid::instance->cellAt(x, y); }
    int score() { return CurrentGame::instance->score; }
    int effects(const std::string& name) {
        auto* audio = dynamic_cast<HeadlessAudio*>(&Audio::backend());
        int n = 0;
        for (auto& e : audio->effects())
            if (e == name) ++n;
        return n;
    }
};

TEST_F(DestructionTest, StepsComeInOrderOnTheirFrames) {
    // Locks left of, right of and above (3, 4).
    start(mapWithCodes({{2, 4, 14}, {4, 4, 14}, {3, 5, 14}}));
    Piece* p = at(3, 4);
    ASSERT_NE(p, nullptr);
    Ref<GameObject> obj(p->gameObject());
    GameObject* flash = ScoreKeeper::instance->breakFlashes[3][4].get();
    ASSERT_NE(flash, nullptr);
    flash->setActive(false);
    int score0 = score();
    int lockSounds0 = effects(kLockBreakSound);

    p->startDestruction();
    // At once: the slot is free and the three locks are gone, each with its
    // sound, before any flash or score.
    EXPECT_EQ(at(3, 4), nullptr);
    EXPECT_FALSE(obj->getComponent<Collider2D>()->enabled);
    for (auto [x, y] : {std::pair{2, 4}, {4, 4}, {3, 5}}) {
        EXPECT_EQ(cell(x, y)->data.effect, 0) << x << "," << y;
        EXPECT_FALSE(cell(x, y)->transform().getChild(0)->gameObject()->activeSelf());
    }
    EXPECT_EQ(effects(kLockBreakSound) - lockSounds0, 3);
    EXPECT_FALSE(flash->activeSelf());

    int flashFrame = -1, scoreFrame = -1, goneFrame = -1;
    for (int f = 1; f <= 40 && goneFrame < 0; ++f) {
        driver_->frames(1);
        if (flashFrame < 0 && flash->activeSelf()) flashFrame = f;
        if (scoreFrame < 0 && score() != score0) scoreFrame = f;
        if (!obj) goneFrame = f;
    }
    // The crash at 0.2 s and the score at the end of that same frame; the
    // object is gone within the following frames, and the hint countdown was
    // restarted on the way.
    EXPECT_GE(flashFrame, 12);
    EXPECT_LE(flashFrame, 13);
    EXPECT_EQ(scoreFrame, flashFrame);
    EXPECT_GT(goneFrame, flashFrame);
    EXPECT_LE(goneFrame, flashFrame + 3);
    EXPECT_EQ(score() - score0 == 10 || score() - score0 == 20, true) << score() - score0;
    EXPECT_GT(MoveFinder::instance->hintCountdown(), 4.9f);
    Vec3 pos = flash->transform().position();
    EXPECT_FLOAT_EQ(pos.z, -0.2f);
}

TEST_F(DestructionTest, OnlyOneMarkerChildMakesTheBlast) {
    for (int markers : {0, 1, 2}) {
        start(mapWithCodes({}));
        Piece* p = at(3, 4);
        Transform* visual = p->transform().getChild(0);
        for (int i = 0; i < markers; ++i)
            Engine::get().createObject("mark" + std::to_string(i), visual);
        p->startDestruction();
        driver_->seconds(0.3f);
        bool blasted = markers == 1;
        EXPECT_EQ(at(4, 4) == nullptr, blasted) << markers;
        EXPECT_EQ(at(2, 3) == nullptr, blasted) << markers;
        EXPECT_NE(at(5, 4), nullptr) << markers;
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(DestructionTest, RegroupSlidesAfterAPauseAndFlashesOnArrival) {
    start(mapWithCodes({}));
    Piece* p = at(3, 4);
    Ref<GameObject> obj(p->gameObject());
    GameObject* flash = ScoreKeeper::instance->breakFlashes[3][4].get();
    flash->setActive(false);
    p->regroup(Vec2(5, 4));
    EXPECT_EQ(at(3, 4), nullptr);
    driver_->seconds(0.15f);
    EXPECT_EQ(obj->transform().localPosition().x, 3.0f);  // still waiting
    EXPECT_FALSE(flash->activeSelf());
    driver_->seconds(0.15f);
    float x = obj->transform().localPosition().x;
    EXPECT_GT(x, 3.0f);  // sliding
    EXPECT_LT(x, 5.0f);
    EXPECT_FALSE(flash->activeSelf());
    driver_->seconds(0.1f);  // 0.4 s: arrived, and the crash came with it
    ASSERT_TRUE(obj);
    EXPECT_NEAR(obj->transform().localPosition().x, 5.0f, 1e-4f);
    EXPECT_TRUE(flash->activeSelf());
}

}  // namespace
}  // namespace zs::test

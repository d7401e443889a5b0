#pragma once

#include "session/game_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/board_text.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "modes/current_game.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/resources/resource_store.h"
#include "play/move_finder.h"
#include "scenes/board_templates.h"
#include "support/fresh_world.h"

namespace zs::test {

// A plain 7 x 9 map, every slot a plain cell.
inline std::string plainMap() {
    std::string s;
    for (int r = 0; r < 9; ++r) s += "1\t1\t1\t1\t1\t1\t1\n";
    return s;
}

// Map text from 9 rows of 7 codes separated by spaces (top row first).
inline std::string codeRows(const std::vector<std::string>& rows) {
    std::string s;
    for (const auto& row : rows) {
        std::string line = row;
        for (char& c : line)
            if (c == ' ') c = '\t';
        s += line + "\n";
    }
    return s;
}

// The board objects alone (no play controls), run by the headless driver.
class BoardOnlyTest : public FreshWorldTest {
protected:
    void SetUp() override {
        FreshWorldTest::SetUp();
        driver_ = std::make_unique<HeadlessDriver>(RuntimeOptions{.dataDir = std::nullopt,
                                                                  .persistent = false,
                                                                  .seed = seed(),
                                                                  .firstScene = "BoardOnly"});
        driver_->frames(1);
    }
    virtual uint64_t seed() const { return 1; }

    // Builds the board from map text and runs until its pieces exist.
    void build(const std::string& text) {
        ResourceStore::shared().setOverride("Maps/test", text);
        cellGrid().startRoutine(cellGrid().buildBoard("test"));
        d().seconds(1.2f);
    }
    // Places pieces from board text (see board/board_text.h).
    void put(const std::vector<std::string>& rows) {
        std::string fault;
        ASSERT_TRUE(setBoardFromText(rows, fault)) << fault;
    }

    CellGrid& cellGrid() { return *CellGrid::instance; }
    PieceSpawner& spawner() { return *PieceSpawner::instance; }
    MoveFinder& moveFinder() { return *MoveFinder::instance; }
    Piece* at(int x, int y) { return spawner().pieceAt(x, y); }
};

}  // namespace zs::test

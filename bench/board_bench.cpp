// The board's hot paths: the run scans the turn controller and the move
// finder call for every candidate slot, the full run list of a piece, and a
// whole board fill (with its move checks) on the classic map.
#include <benchmark/benchmark.h>

#include <optional>

#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/services/random.h"
#include "play/move_finder.h"
#include "scenes/board_templates.h"

namespace zs {
namespace {

// The board objects alone, with the classic map's cells built and a filled
// board; nullopt when the map cannot be read.
std::optional<MapGrid> buildClassicBoard() {
    Engine& engine = Engine::get();
    engine.reset();
    Random::seed(1);
    // The fill's move checks write a line for every board without a move.
    Log::setEcho(false);
    {
        Engine::Batch batch;
        buildBoardObjects();
    }
    engine.frame(1.0f / 60);
    CellGrid* cellGrid = CellGrid::instance.get();
    PieceSpawner* spawner = PieceSpawner::instance.get();
    if (!cellGrid || !spawner) return std::nullopt;
    auto map = cellGrid->loadMap("classic");
    if (!map) return std::nullopt;
    cellGrid->cellCodes = *map;
    cellGrid->makeCells(*map);
    spawner->fillBoard(*map);
    engine.frame(1.0f / 60);
    return map;
}

// Every piece's row and column run through its right-hand neighbour slot,
// as the swap test asks them.
void BM_RowAndColumnRuns(benchmark::State& state) {
    if (!buildClassicBoard()) {
        state.SkipWithError("no classic map");
        return;
    }
    PieceSpawner& sp = *PieceSpawner::instance;
    for (auto _ : state) {
        size_t found = 0;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (Piece* p = sp.pieceAt(x, y)) {
                    Vec2 to(x + 1, y);
                    found += p->rowRun(to, p->data.type).size();
                    found += p->columnRun(to, p->data.type).size();
                }
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel("63 pieces, one row and one column scan each");
}
BENCHMARK(BM_RowAndColumnRuns);

void BM_RunListsOnAFullBoard(benchmark::State& state) {
    if (!buildClassicBoard()) {
        state.SkipWithError("no classic map");
        return;
    }
    PieceSpawner& sp = *PieceSpawner::instance;
    for (auto _ : state) {
        size_t total = 0;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (Piece* p = sp.pieceAt(x, y)) total += p->runPieces().size();
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel("getList of all 63 pieces");
}
BENCHMARK(BM_RunListsOnAFullBoard);

// A board fill: pieces without runs, then the move check, repeated until a
// move exists; the frame after it frees the pieces of the previous fill.
void BM_ClassicBoardFill(benchmark::State& state) {
    auto map = buildClassicBoard();
    if (!map) {
        state.SkipWithError("no classic map");
        return;
    }
    PieceSpawner& sp = *PieceSpawner::instance;
    long attempts = 0;
    for (auto _ : state) {
        sp.clearOrdinary();
        sp.fillBoard(*map);
        attempts += sp.lastFillAttempts();
        state.PauseTiming();
        Engine::get().frame(1.0f / 60);
        state.ResumeTiming();
    }
    state.counters["attempts"] =
        benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClassicBoardFill);

}  // namespace
}  // namespace zs

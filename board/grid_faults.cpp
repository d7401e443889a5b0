/*
 * Walks all slots and compares the piece grid with the piece records, the object grid and the
 * cells, giving one line for each mismatch.
 */
#include "board/grid_faults.h"

#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_spawner.h"

namespace zs {

std::vector<std::string> gridFaults() {
    std::vector<std::string> faults;
    PieceSpawner* spawner = PieceSpawner::instance.get();
    CellGrid* cellGrid = CellGrid::instance.get();
    if (!spawner || !cellGrid) return faults;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            Piece* p = spawner->pieceAt(x, y);
            // Only occupied slots are compared, so gaps left while pieces fall are not faults.
            if (!p) continue;
            std::string at = std::to_string(x) + "," + std::to_string(y) + ": ";
            // Compares the recorded slot, not the position on screen, which lags behind during a
            // drop. One piece can add several lines.
            if (p->slotX() != x || p->slotY() != y)
                faults.push_back(at + "the piece's record names " + std::to_string(p->slotX()) +
                                 "," + std::to_string(p->slotY()));
            if (spawner->pieceObjects[x][y].get() != p->gameObject())
                faults.push_back(at + "the object grid holds another object");
            if (!cellGrid->cellAt(x, y)) faults.push_back(at + "a piece over a hole");
        }
    return faults;
}

}  // namespace zs

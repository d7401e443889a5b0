#pragma once

#include <string>

#include "board/records.h"

namespace zs {

// What one slot of the board holds, as a saved game or a script lays it out:
// a hole (no cell), a cell without a piece, or a piece with its type, its
// power code and whether it carries the power marker (the bomb's blast).
struct SlotPiece {
    bool hole = false;
    bool empty = false;
    int type = 0;
    int power = 0;
    bool marker = false;

    bool operator==(const SlotPiece&) const = default;
};

using BoardPieces = BoardGrid<SlotPiece>;

// The board as it stands: every slot's piece, hole or empty cell.
BoardPieces captureBoardPieces();

// Replaces every piece of the board by the pieces of `board`, at rest,
// visible and touchable. False, with a fault naming the slot, when there is
// no board or a piece would sit over a hole; the board is then unchanged.
bool placeBoardPieces(const BoardPieces& board, std::string& fault);

}  // namespace zs

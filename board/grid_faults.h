#pragma once

#include <string>
#include <vector>

namespace zs {

// Slots where the board's grids break their rules: a piece whose record
// names another slot, an object grid entry that is not the piece's object, a
// piece without a cell under it. Empty on a sound board, whatever is moving,
// and without a board. The scenario dump and the monkey test check it.
std::vector<std::string> gridFaults();

}  // namespace zs

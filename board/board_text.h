#pragma once

#include <string>
#include <vector>

namespace zs {

// The board as text, one string per row from the top row (y 8) down, seven
// tokens separated by spaces:
//   "#" a hole, "." a cell without a piece, "0".."6" an animal, "M" the magic
//   piece, "S" the star, "L2".."L5" a layered piece (type 102..105), "F" a
//   frozen piece (106), "X<type>" any other type; a "*" after a piece token
//   marks a piece carrying the power marker.
std::vector<std::string> boardToText();

// Replaces every piece of the board by the pieces the rows describe (holes
// must match the map; "#" over a cell leaves the cell empty). Returns false
// and a fault naming the row and column when the text is malformed, without
// changing the board.
bool setBoardFromText(const std::vector<std::string>& rows, std::string& fault);

}  // namespace zs

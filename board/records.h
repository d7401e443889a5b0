#pragma once

#include <array>

#include "platform/core/math.h"

namespace zs {

// Board size: 7 columns (x 0..6, left to right) and 9 rows (y 0..8, bottom
// to top).
inline constexpr int kBoardWidth = 7;
inline constexpr int kBoardHeight = 9;

inline constexpr bool onBoard(int x, int y) {
    return x >= 0 && x < kBoardWidth && y >= 0 && y < kBoardHeight;
}

// A 7 x 9 grid indexed [x][y].
template <class T>
using BoardGrid = std::array<std::array<T, kBoardHeight>, kBoardWidth>;

// Cell codes of a level map, [x][y].
using MapGrid = BoardGrid<int>;

// Piece type codes.
namespace piece {
inline constexpr int kAnimalCount = 7;  // 0..6
inline constexpr int kMagic = 8;
inline constexpr int kStar = 99;
inline constexpr int kSpecialBase = 100;  // 100 + cell code
}  // namespace piece

// Power codes carried in PieceData::power.
namespace power {
inline constexpr int kNone = 0;
inline constexpr int kBomb = 1;
inline constexpr int kRowClear = 2;
inline constexpr int kColumnClear = 3;
inline constexpr int kBonusTime = 4;
inline constexpr int kMagic = 8;
}  // namespace power

// Cell effect codes.
namespace effect {
inline constexpr int kNone = 0;
inline constexpr int kLock = 4;
inline constexpr int kIce = 5;
}  // namespace effect

// One piece: its kind, the slot it belongs to and its power code.
struct PieceData {
    int type = 0;
    Vec2 slot{};
    int power = 0;
};

// One cell: its layer count, its slot and its effect.
struct CellData {
    int layers = 0;
    Vec2 slot{};
    int effect = 0;
};

// Slot coordinates are whole numbers held in floats; grids are indexed by
// truncation.
inline int slotIndex(float v) {
    return static_cast<int>(v);
}

}  // namespace zs

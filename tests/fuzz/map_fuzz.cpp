// Level map text (assets/Maps/<n>.txt) through CellGrid::parseMap.
//
// A map either reads as 63 cell codes or is refused with a reason; a grid
// that was read, written back as map text, reads as the same grid, and every
// code decodes to a cell.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/cell_grid.h"
#include "fuzz/fuzz_check.h"

using namespace zs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string fault;
    auto grid = CellGrid::parseMap(text, fault);
    if (!grid) {
        FUZZ_CHECK(!fault.empty(), "a refused map names no reason");
        return 0;
    }
    std::string written;
    for (int y = kBoardHeight - 1; y >= 0; --y)
        for (int x = 0; x < kBoardWidth; ++x) {
            written += std::to_string((*grid)[x][y]);
            written += x + 1 < kBoardWidth ? '\t' : '\n';
            CellData cell = CellGrid::decodeCell((*grid)[x][y], x, y);
            FUZZ_CHECK(cell.slot.x == x && cell.slot.y == y, "decoded cell at another slot");
        }
    std::string again;
    auto reread = CellGrid::parseMap(written, again);
    FUZZ_CHECK(reread.has_value(), "a written map is refused: " + again);
    FUZZ_CHECK(*reread == *grid, "a written map reads as another grid:\n" + written);
    return 0;
}

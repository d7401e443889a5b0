#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/records.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"

namespace zs {

class Cell;

// The cell registry: reads a level map, builds the cell grid and runs the
// board build.
class CellGrid : public BehaviourT<CellGrid> {
public:
    static inline Ref<CellGrid> instance;

    BoardGrid<Ref<GameObject>> cellObjects{};
    BoardGrid<Ref<Cell>> cells{};
    MapGrid cellCodes{};
    Ref<GameObject> cellParent;
    Ref<GameObject> cellTemplate;
    std::vector<SpriteRef> cellSprites;

    void Awake() override;

    // The board build Routine for a map name ("12", "classic").
    Routine buildBoard(std::string mapName);
    // The cell codes of "Maps/<mapName>", or nothing (one log line) when the
    // file is missing or malformed.
    std::optional<MapGrid> loadMap(const std::string& mapName) const;
    void makeCells(const MapGrid& map);
    void makeCell(int x, int y, int type);
    static CellData decodeCell(int type, int x, int y);
    void makeFlashes(const MapGrid& map);

    // Parses map text: fields cut at tabs and line feeds, the first 63 read
    // as integers (top row first). On failure returns nothing and sets fault.
    static std::optional<MapGrid> parseMap(std::string_view text, std::string& fault);

    // Cell behaviour at a slot, bounds-checked; nullptr for holes.
    Cell* cellAt(int x, int y) const;
    // Map code at a slot, 0 off the board.
    int codeAt(int x, int y) const { return onBoard(x, y) ? cellCodes[x][y] : 0; }
    // Effect of the cell at a slot, 0 where there is none.
    int effectAt(int x, int y) const;
    // A sprite of cellSprites, nullptr when the index is out of range.
    SpriteRef cellSprite(int index) const;
    // True when the last build found a usable map.
    bool mapLoaded() const { return mapLoaded_; }

private:
    bool mapLoaded_ = false;
};

}  // namespace zs

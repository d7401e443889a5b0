/*
 * Reads a level map into a grid of codes, creates a cell object for each positive code and then
 * has PieceSpawner fill the board. buildBoard runs these steps as a routine with waits between
 * them, and stops after the first wait when the map is unusable. cellCodes keeps the codes as
 * read, while cells holds the live behaviours that cellAt and effectAt look up. The BoardEvents
 * hooks are optional and are tested before each call.
 */
#include "board/cell_grid.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "board/board_events.h"
#include "board/cell.h"
#include "board/piece_spawner.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"
#include "platform/resources/resource_store.h"

namespace zs {

namespace {

// Seven columns by nine rows, so 63 fields.
constexpr int kFieldCount = kBoardWidth * kBoardHeight;

// Tab and line feed are left out because they separate fields; carriage return is in, so a file
// with CRLF line ends parses too.
bool isBlank(char c) {
    return c == ' ' || c == '\r' || c == '\v' || c == '\f';
}

// A decimal integer with optional blanks around it and an optional sign.
bool parseField(std::string_view field, int& out) {
    size_t b = 0, e = field.size();
    while (b < e && isBlank(field[b])) ++b;
    while (e > b && isBlank(field[e - 1])) --e;
    std::string_view s = field.substr(b, e - b);
    // std::from_chars accepts a minus sign but no plus, so one leading plus is taken off here.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole field has to be used up: "12x" stops at the x and fails, and a number too large
    // for int fails through ec.
    return ec == std::errc() && ptr == s.data() + s.size();
}

// The start of a field as a fault shows it: at most 16 bytes, never ending
// inside a letter, bytes that are not UTF-8 shown as U+FFFD.
std::string fieldForFault(std::string_view field) {
    size_t cut = std::min<size_t>(field.size(), 16);
    // Steps back while the first byte left out is a UTF-8 continuation byte. For a three-byte
    // letter at bytes 15 to 17, cut goes from 16 to 15 and the letter is dropped whole.
    while (cut > 0 && cut < field.size() && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80)
        --cut;
    return toValidUtf8(field.substr(0, cut));
}

int gridStyle() {
    auto& query = boardEvents().gridStyle;
    return query ? query() : 0;
}

void makeBreakFlash(int x, int y) {
    if (auto& make = boardEvents().makeBreakFlash) make(x, y);
}

}  // namespace

void CellGrid::Awake() {
    instance = this;
}

std::optional<MapGrid> CellGrid::parseMap(std::string_view text, std::string& fault) {
    MapGrid grid{};
    int k = 0;
    size_t start = 0;
    while (k < kFieldCount && start <= text.size()) {
        size_t end = text.find_first_of("\t\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view field = text.substr(start, end - start);
        int value = 0;
        // An empty field at the very end, as after a final tab, counts as missing text and gives
        // the "only N of 63" fault. An empty field in the middle falls through to parseField and
        // is reported as not an integer.
        if (field.empty() && end == text.size()) break;  // text ends early
        if (!parseField(field, value)) {
            fault = "field " + std::to_string(k + 1) + " is not an integer: \"" +
                    fieldForFault(field) + "\"";
            return std::nullopt;
        }
        // The text runs from the top row down while y grows upwards, so the row is flipped: field
        // 0 lands in [0][8], field 9 in [2][7] and field 62 in [6][0].
        grid[k % kBoardWidth][kBoardHeight - 1 - k / kBoardWidth] = value;
        ++k;
        // After the last field end equals text.size(), so start passes it and the loop condition
        // ends the loop.
        start = end + 1;
    }
    // Only a shortage is a fault; text after the 63rd field is not looked at.
    if (k < kFieldCount) {
        fault = "only " + std::to_string(k) + " of " + std::to_string(kFieldCount) + " fields";
        return std::nullopt;
    }
    return grid;
}

std::optional<MapGrid> CellGrid::loadMap(const std::string& mapName) const {
    auto text = ResourceStore::shared().loadText("Maps/" + mapName);
    if (!text) {
        Log::info("Map \"" + mapName + "\": no map file; the board stays empty");
        return std::nullopt;
    }
    std::string fault;
    auto grid = parseMap(*text, fault);
    if (!grid) Log::info("Map \"" + mapName + "\": " + fault + "; the board stays empty");
    return grid;
}

Routine CellGrid::buildBoard(std::string mapName) {
    cellObjects = {};
    auto read = loadMap(mapName);
    mapLoaded_ = read.has_value();
    // A failed load leaves every code at 0, so codeAt does not answer with the codes of the
    // previous level.
    cellCodes = read.value_or(MapGrid{});
    co_await wait::endOfFrame();
    if (!mapLoaded_) co_return;
    makeCells(cellCodes);
    co_await wait::endOfFrame();
    co_await wait::endOfFrame();
    makeFlashes(cellCodes);
    co_await wait::seconds(1.0f);
    // False as well when there is no spawner. The result is kept because the boardFilled hook runs
    // before it is used.
    bool fillHasMove = PieceSpawner::instance && PieceSpawner::instance->fillBoard(cellCodes);
    co_await wait::endOfFrame();
    if (auto& filled = boardEvents().boardFilled) filled();
    // The special pieces a level places can take the fill's only move away;
    // the board the player sees first gets one again before it appears.
    if (fillHasMove && PieceSpawner::instance)
        PieceSpawner::instance->drawUntilMove("Board fill with the special pieces");
    if (PieceSpawner::instance) PieceSpawner::instance->appearAll();
}

void CellGrid::makeCells(const MapGrid& map) {
    int layered = 0;
    for (const auto& column : map)
        for (int code : column)
            if (code >= 2) ++layered;
    if (auto& counted = boardEvents().layeredCellsCounted) counted(layered);
    cells = {};
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            int code = map[x][y];
            if (code >= 1) makeCell(x, y, code);
            // Asked for holes too, while makeFlashes later asks only for slots with a cell.
            makeBreakFlash(x, y);
        }
}

void CellGrid::makeCell(int x, int y, int type) {
    if (!cellTemplate || !onBoard(x, y)) return;
    GameObject* obj =
        Instantiate(*cellTemplate, cellParent ? &cellParent->transform() : nullptr, false);
    obj->transform().setLocalPosition(Vec3(x, y, 0));
    auto* c = obj->getComponent<Cell>();
    // The template may come without the behaviour; it is then added, so cells always gets a usable
    // entry.
    if (!c) c = obj->addComponent<Cell>();
    c->code = type;
    c->data = decodeCell(type, x, y);
    if (c->data.layers >= 2) c->data.layers = 1;
    // Comes after data is set, since setSprite also draws the overlay from data.effect.
    c->setSprite(gridStyle());
    cellObjects[x][y] = obj;
    cells[x][y] = c;
}

// Up to 10 the code is a plain layer count without effect, with 10 itself giving 0 layers. Above
// 10 the last digit is the effect and the rest the layers: 21 gives 2 layers and effect 1, 30
// gives 3 layers and no effect.
CellData CellGrid::decodeCell(int type, int x, int y) {
    CellData c;
    c.slot = Vec2(x, y);
    if (type <= 10) {
        c.layers = (type % 100) % 10;
        c.effect = 0;
    } else {
        c.layers = type / 10;
        c.effect = type - 10 * (type / 10);
    }
    return c;
}

void CellGrid::makeFlashes(const MapGrid& map) {
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (map[x][y] >= 1) makeBreakFlash(x, y);
}

Cell* CellGrid::cellAt(int x, int y) const {
    if (!onBoard(x, y)) return nullptr;
    return cells[x][y].get();
}

int CellGrid::effectAt(int x, int y) const {
    Cell* c = cellAt(x, y);
    return c ? c->data.effect : 0;
}

SpriteRef CellGrid::cellSprite(int index) const {
    if (index < 0 || index >= static_cast<int>(cellSprites.size())) return nullptr;
    return cellSprites[index];
}

}  // namespace zs

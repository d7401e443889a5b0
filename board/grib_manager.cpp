/*
 * Loads a level map and builds the board from it: codes first, then cell objects, crash flashes
 * and finally the pieces. GribMapCreate is the routine that runs the steps in order, with waits in
 * between so that each stage is in place before the next. Map holds the codes, GribCellObj the
 * behaviours made from them, and cellAt and effectAt give the match and fall code its view of the
 * cells. EffectSpawner and GameController are filled in along the way when they exist.
 */
#include "board/grib_manager.h"

#include <cctype>
#include <charconv>

#include "board/cell_obj.h"
#include "board/jewel_spawner.h"
#include "modes/new_level_manage.h"
#include "platform/core/log.h"
#include "platform/resources/resource_store.h"
#include "play/effect_spawner.h"
#include "play/game_controller.h"

namespace zs {

namespace {

constexpr int kFieldCount = kBoardWidth * kBoardHeight;

// The two field separators, tab and line feed, are not blanks; the carriage return is, which lets
// CRLF files through.
bool isBlank(char c) {
    return c == ' ' || c == '\r' || c == '\v' || c == '\f';
}

// A decimal integer with optional blanks around it and an optional sign.
bool parseField(std::string_view field, int& out) {
    size_t b = 0, e = field.size();
    while (b < e && isBlank(field[b])) ++b;
    while (e > b && isBlank(field[e - 1])) --e;
    std::string_view s = field.substr(b, e - b);
    // A plus sign has to go before std::from_chars, which understands only a minus. A second plus
    // is refused on the next line.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Trailing characters make ptr stop short of the end, so "3a" is refused and not read as 3.
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Style 0 stands in when no level manager exists.
int gridStyle() {
    NewLevelManage* nl = NewLevelManage::instance.get();
    return nl ? nl->GridStyle : 0;
}

}  // namespace

void GribManager::Awake() {
    cell = this;
}

std::optional<MapGrid> GribManager::parseMap(std::string_view text, std::string& fault) {
    MapGrid grid{};
    int k = 0;
    size_t start = 0;
    while (k < kFieldCount && start <= text.size()) {
        size_t end = text.find_first_of("\t\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view field = text.substr(start, end - start);
        int value = 0;
        // Text that stops after a separator leaves one empty field here; leaving the loop lets the
        // count check below report how many fields were found.
        if (field.empty() && end == text.size()) break;  // text ends early
        if (!parseField(field, value)) {
            fault = "field " + std::to_string(k + 1) + " is not an integer: \"" +
                    std::string(field.substr(0, 16)) + "\"";
            return std::nullopt;
        }
        // Fields come row by row from the top, and y 0 is the bottom row. Field 7, the first of
        // the second line, therefore goes to x 0, y 7.
        grid[k % kBoardWidth][kBoardHeight - 1 - k / kBoardWidth] = value;
        ++k;
        start = end + 1;
    }
    // Reached with k below 63 only when the text ran out; surplus fields were never read.
    if (k < kFieldCount) {
        fault = "only " + std::to_string(k) + " of " + std::to_string(kFieldCount) + " fields";
        return std::nullopt;
    }
    return grid;
}

std::optional<MapGrid> GribManager::MapReader(const std::string& mapName) const {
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

Routine GribManager::GribMapCreate(std::string MapName) {
    GribCell = {};
    auto read = MapReader(MapName);
    // Set before the first wait together with Map, so both describe the same load attempt.
    mapLoaded_ = read.has_value();
    Map = read.value_or(MapGrid{});
    co_await wait::endOfFrame();
    // Without a map no cells, flashes or pieces are made.
    if (!mapLoaded_) co_return;
    GribCreate(Map);
    co_await wait::endOfFrame();
    co_await wait::endOfFrame();
    EffectCrash(Map);
    co_await wait::seconds(1.0f);
    if (JewelSpawner::spawn) JewelSpawner::spawn->JewelMapCreate(Map);
    co_await wait::endOfFrame();
    // Placed between creating the pieces and enabling them, so the level's types are set before
    // EnableAllJewel runs.
    if (NewLevelManage* nl = NewLevelManage::instance.get()) nl->SetJewelType();
    if (JewelSpawner::spawn) JewelSpawner::spawn->EnableAllJewel();
}

void GribManager::GribCreate(const MapGrid& map) {
    GameController* gc = GameController::action.get();
    // The count starts over for each build, as the loop below only adds to it.
    if (gc) gc->CellNotEmpty = 0;
    GribCellObj = {};
    EffectSpawner* fx = EffectSpawner::effect.get();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            int code = map[x][y];
            if (code >= 2 && gc) ++gc->CellNotEmpty;
            if (code >= 1) CellInstantiate(x, y, code);
            // Every slot gets a flash, holes included; JewelObj::JewelCrash picks it up by the
            // piece's slot.
            if (fx) fx->JewelCrashArray[x][y] = fx->JewelCash(Vec3(x, y, 0));
        }
}

void GribManager::CellInstantiate(int x, int y, int type) {
    if (!CellPrefab || !onBoard(x, y)) return;
    GameObject* obj =
        Instantiate(*CellPrefab, GribParent ? &GribParent->transform() : nullptr, false);
    obj->transform().setLocalPosition(Vec3(x, y, 0));
    auto* c = obj->getComponent<CellObj>();
    // A prefab lacking the behaviour still yields a working cell.
    if (!c) c = obj->addComponent<CellObj>();
    c->CellCode = type;
    c->cell = SetCell(type, x, y);
    if (c->cell.CellType >= 2) c->cell.CellType = 1;
    // Needs the record set above, because SetSprite also refreshes the effect overlay.
    c->SetSprite(gridStyle());
    GribCell[x][y] = obj;
    GribCellObj[x][y] = c;
}

// Codes to 10 carry layers only, as 2 gives type 2 and effect 0. Larger codes split into tens and
// units: 12 gives type 1 and effect 2, 31 gives type 3 and effect 1.
Cell GribManager::SetCell(int type, int x, int y) {
    Cell c;
    c.CellPosition = Vec2(x, y);
    if (type <= 10) {
        c.CellType = (type % 100) % 10;
        c.CellEffect = 0;
    } else {
        c.CellType = type / 10;
        c.CellEffect = type - 10 * (type / 10);
    }
    return c;
}

void GribManager::EffectCrash(const MapGrid& map) {
    EffectSpawner* fx = EffectSpawner::effect.get();
    if (!fx) return;
    // Replaces the entries GribCreate stored for slots with a cell; holes keep theirs.
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (map[x][y] >= 1) fx->JewelCrashArray[x][y] = fx->JewelCash(Vec3(x, y, 0));
}

CellObj* GribManager::cellAt(int x, int y) const {
    if (!onBoard(x, y)) return nullptr;
    return GribCellObj[x][y].get();
}

int GribManager::effectAt(int x, int y) const {
    CellObj* c = cellAt(x, y);
    return c ? c->cell.CellEffect : 0;
}

SpriteRef GribManager::cellSprite(int index) const {
    // Covers both styles and effect codes, so an index without a sprite yields nullptr and not a
    // read past the vector.
    if (index < 0 || index >= static_cast<int>(CellSprite.size())) return nullptr;
    return CellSprite[index];
}

}  // namespace zs

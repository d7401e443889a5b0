#include "board/board_text.h"

#include <charconv>
#include <optional>
#include <sstream>

#include "board/board_events.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "board/records.h"
#include "platform/render/sprite_renderer.h"
#include "session/stored_names.h"

namespace zs {

namespace {

struct Token {
    bool hole = false;
    bool empty = false;
    int type = 0;
    bool marker = false;
};

std::optional<Token> parseToken(std::string t) {
    Token out;
    if (t == "#") {
        out.hole = true;
        return out;
    }
    if (t == ".") {
        out.empty = true;
        return out;
    }
    if (!t.empty() && t.back() == '*') {
        out.marker = true;
        t.pop_back();
    }
    auto number = [](std::string_view s, int& v) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && ec == std::errc() && p == s.data() + s.size();
    };
    int v = 0;
    if (t.size() == 1 && t[0] >= '0' && t[0] <= '6') {
        out.type = t[0] - '0';
    } else if (t == "M") {
        out.type = piece::kMagic;
    } else if (t == "S") {
        out.type = piece::kStar;
    } else if (t == "F") {
        out.type = 106;
    } else if (t.size() == 2 && t[0] == 'L' && t[1] >= '2' && t[1] <= '5') {
        out.type = 100 + (t[1] - '0');
    } else if (t.size() > 1 && t[0] == 'X' && number(std::string_view(t).substr(1), v)) {
        out.type = v;
    } else {
        return std::nullopt;
    }
    return out;
}

std::string tokenFor(const Piece* p) {
    int t = p->data.type;
    std::string s;
    if (t >= 0 && t <= 6)
        s = std::to_string(t);
    else if (t == piece::kMagic)
        s = "M";
    else if (t == piece::kStar)
        s = "S";
    else if (t >= 102 && t <= 105)
        s = "L" + std::to_string(t - 100);
    else if (t == 106)
        s = "F";
    else
        s = "X" + std::to_string(t);
    if (p->hasPowerMarker()) s += "*";
    return s;
}

GameObject* firstChild(GameObject* obj) {
    if (!obj || obj->transform().childCount() == 0) return nullptr;
    return obj->transform().getChild(0)->gameObject();
}

void placePiece(PieceSpawner& sp, int x, int y, const Token& tok) {
    const Ref<GameObject>& tmpl = tok.type == piece::kMagic  ? sp.magicTemplate
                                  : tok.type == piece::kStar ? sp.starTemplate
                                                             : sp.animalTemplate;
    if (!tmpl) return;
    GameObject* obj =
        Instantiate(*tmpl, sp.pieceParent ? &sp.pieceParent->transform() : nullptr, false);
    obj->transform().setLocalPosition(Vec3(x, y, 0));
    if (tok.type == piece::kStar) obj->name = kStarObject;
    auto* p = obj->getComponent<Piece>();
    if (!p) p = obj->addComponent<Piece>();
    p->data.type = tok.type;
    p->data.slot = Vec2(x, y);
    if (p->render && tok.type >= 0 && tok.type <= 6) p->render->sprite = sp.pieceSprite(tok.type);
    sp.registerPiece(x, y, p);
    const BoardEvents& events = boardEvents();
    if (tok.type == piece::kStar && events.starPlaced) events.starPlaced(p);
    if (tok.marker) {
        GameObject* visual = firstChild(obj);
        if (events.addPowerMarker && visual) events.addPowerMarker(visual);
        if (visual && visual->transform().childCount() != 1)
            Engine::get().createObject("marker", &visual->transform());
    }
}

}  // namespace

std::vector<std::string> boardToText() {
    std::vector<std::string> rows;
    CellGrid* cellGrid = CellGrid::instance.get();
    PieceSpawner* sp = PieceSpawner::instance.get();
    for (int y = kBoardHeight - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < kBoardWidth; ++x) {
            if (x) row += ' ';
            Piece* p = sp ? sp->pieceAt(x, y) : nullptr;
            if (p)
                row += tokenFor(p);
            else if (!cellGrid || !cellGrid->cellAt(x, y))
                row += '#';
            else
                row += '.';
        }
        rows.push_back(row);
    }
    return rows;
}

bool setBoardFromText(const std::vector<std::string>& rows, std::string& fault) {
    PieceSpawner* sp = PieceSpawner::instance.get();
    CellGrid* cellGrid = CellGrid::instance.get();
    if (!sp || !cellGrid) {
        fault = "no board in this scene";
        return false;
    }
    if (rows.size() != kBoardHeight) {
        fault = "expected 9 rows, got " + std::to_string(rows.size());
        return false;
    }
    BoardGrid<Token> grid{};
    for (int r = 0; r < kBoardHeight; ++r) {
        std::istringstream in(rows[r]);
        std::vector<std::string> toks;
        for (std::string t; in >> t;) toks.push_back(t);
        if (toks.size() != kBoardWidth) {
            fault = "row " + std::to_string(r + 1) + ": expected 7 tokens, got " +
                    std::to_string(toks.size());
            return false;
        }
        for (int x = 0; x < kBoardWidth; ++x) {
            auto tok = parseToken(toks[x]);
            if (!tok) {
                fault = "row " + std::to_string(r + 1) + " column " + std::to_string(x + 1) +
                        ": unknown token \"" + toks[x] + "\"";
                return false;
            }
            int y = kBoardHeight - 1 - r;
            if (!tok->hole && !tok->empty && !cellGrid->cellAt(x, y)) {
                fault = "row " + std::to_string(r + 1) + " column " + std::to_string(x + 1) +
                        ": a piece over a hole";
                return false;
            }
            grid[x][y] = *tok;
        }
    }
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            if (sp->pieceObjects[x][y]) zs::Destroy(sp->pieceObjects[x][y].get());
            sp->clearSlot(x, y);
        }
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (!grid[x][y].hole && !grid[x][y].empty) placePiece(*sp, x, y, grid[x][y]);
    return true;
}

}  // namespace zs

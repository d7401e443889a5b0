/*
 * Writes the board as rows of text tokens and sets it from such rows. Text runs from the top row
 * down, while y grows upwards, so both directions flip the rows. Setting parses and checks the
 * whole text into a grid of tokens first, then hands it to placeBoardPieces as slot records. Power
 * codes have no token, so they are not kept in the text.
 */
#include "board/board_text.h"

#include <charconv>
#include <optional>
#include <sstream>

#include "board/board_pieces.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "board/records.h"
#include "session/stored_names.h"

namespace zs {

namespace {

struct Token {
    bool hole = false;
    bool empty = false;
    int type = 0;
    bool marker = false;
};

// Reads one token, or gives nothing when it is unknown. The marker's star is cut off after the
// hole and empty tokens are tested, so "3*" is type 3 with a marker, while "#*" and a lone "*" are
// refused.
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
        // The number must fill the whole rest of the token: "X12" passes, but "X12a", "X" and a
        // value too large for an int do not.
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
        // "L4" gives type 104.
        out.type = 100 + (t[1] - '0');
    } else if (t.size() > 1 && t[0] == 'X' && number(std::string_view(t).substr(1), v)) {
        out.type = v;
    } else {
        return std::nullopt;
    }
    return out;
}

// The reverse of parseToken. Types without a token of their own fall through to "X" and the
// number, so any type can be read back.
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

}  // namespace

std::vector<std::string> boardToText() {
    std::vector<std::string> rows;
    CellGrid* cellGrid = CellGrid::instance.get();
    PieceSpawner* sp = PieceSpawner::instance.get();
    // The highest y comes first, so the text reads as the board looks.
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
        // Splits at any white space, so extra blanks between tokens do no harm.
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
            // With 9 rows, the first row (r = 0) is y = 8 and the last is y = 0.
            int y = kBoardHeight - 1 - r;
            // placeBoardPieces makes the same check, but its fault names the slot; here it can
            // name the row and column of the text, counted from 1.
            if (!tok->hole && !tok->empty && !cellGrid->cellAt(x, y)) {
                fault = "row " + std::to_string(r + 1) + " column " + std::to_string(x + 1) +
                        ": a piece over a hole";
                return false;
            }
            grid[x][y] = *tok;
        }
    }
    BoardPieces board{};
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            const Token& t = grid[x][y];
            // The power is left at its default of 0. A hole token over an existing cell only
            // leaves that cell without a piece.
            board[x][y] = {.hole = t.hole, .empty = t.empty, .type = t.type, .marker = t.marker};
        }
    return placeBoardPieces(board, fault);
}

}  // namespace zs

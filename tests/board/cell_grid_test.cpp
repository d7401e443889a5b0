/*
 * Checks how map text becomes a board. The first tests call the parser and the code decoder
 * directly, with no engine running, and compare grid entries or fault texts. The MapBuildTest
 * cases run the build routine under the headless driver, then look at cells, overlays, pieces and
 * log lines once enough game time has passed. Map text lists the top row first while grids are
 * indexed [x][y] with y 0 at the bottom, so text row r lands at y = 8 - r.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/cell.h"
#include "board_only_fixture.h"
#include "platform/render/sprite_renderer.h"

namespace zs::test {
namespace {

// Field i, counted from 0 in reading order, carries i % 5. Since 7 is not a multiple of 5,
// neighbouring rows start with different codes (0, 2, 4, ...), so a shifted or swapped row shows
// up.
std::string codes(const std::string& sep, const std::string& eol, bool finalEol) {
    std::string s;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 7; ++c) {
            if (c) s += sep;
            s += std::to_string((r * 7 + c) % 5);
        }
        // The last row gets its line end only on request, so that both kinds of file ending can be
        // tried.
        if (r < 8 || finalEol) s += eol;
    }
    return s;
}

TEST(MapParse, LineEndingsAndBlanksReadTheSame) {
    std::string fault;
    auto plain = CellGrid::parseMap(codes("\t", "\n", false), fault);
    ASSERT_TRUE(plain);
    EXPECT_EQ((*plain)[0][8], 0);  // first field: top-left
    EXPECT_EQ((*plain)[1][8], 1);
    EXPECT_EQ((*plain)[0][7], 2);  // field 7 starts the second line
    EXPECT_EQ((*plain)[6][0], 62 % 5);
    // Each variant must give the same whole grid: with a final line end, with CRLF, with both, and
    // with spaces around the tabs.
    for (const std::string& text : {codes("\t", "\n", true), codes("\t", "\r\n", false),
                                    codes("\t", "\r\n", true), codes(" \t ", "\n", true)}) {
        auto other = CellGrid::parseMap(text, fault);
        ASSERT_TRUE(other) << fault;
        EXPECT_EQ(*other, *plain);
    }
}

TEST(MapParse, SignsAreAllowed) {
    std::string fault;
    // Every code here is one digit, so substr(3) drops exactly "0", the tab and "1", and the count
    // stays at 63 fields.
    std::string text = "-1\t+2" + codes("\t", "\n", false).substr(3);
    auto grid = CellGrid::parseMap(text, fault);
    ASSERT_TRUE(grid) << fault;
    EXPECT_EQ((*grid)[0][8], -1);
    EXPECT_EQ((*grid)[1][8], 2);
}

// Faults number the fields from 1, and the expected text is searched for inside the message, so a
// case may give just a part of it.
TEST(MapParse, MalformedTextIsRefusedWithItsFault) {
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    };
    std::string good = codes("\t", "\n", true);
    std::string empty = good;
    empty.replace(good.find('\t'), 1, "\t\t");  // empty field between two tabs
    std::string word = good;
    word.replace(0, 1, "x");
    // Cutting at the last tab drops the 63rd code along with the final line end, which leaves 62.
    std::string shortText = good.substr(0, good.rfind('\t'));
    const Case cases[] = {
        {"empty field", empty, "field 2 is not an integer"},
        {"word", word, "field 1 is not an integer"},
        {"too few fields", shortText, "only 62 of 63 fields"},
        {"empty text", "", "only 0 of 63 fields"},
        {"too large", "99999999999" + good.substr(1), "field 1 is not an integer"},
        // The fault shows the field's start, cut between letters, not inside one.
        {"letters of two bytes",
         "a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9" + good.substr(1),
         "field 1 is not an integer: \"a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\""},
        // A byte that is not UTF-8 is shown as U+FFFD.
        {"a stray byte", "\xff" + good.substr(1), "field 1 is not an integer: \"\ufffd\""},
    };
    for (const auto& c : cases) {
        std::string fault;
        EXPECT_FALSE(CellGrid::parseMap(c.text, fault)) << c.what;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
    }
}

// Line ends separate fields just as tabs do and do not mark rows: position alone decides the slot.
// The text holds 8 + 56 = 64 codes, so the 63rd, a 1, fills the last slot and the 3 is left over.
TEST(MapParse, ALineOfEightCodesShiftsEveryLaterCode) {
    std::string text =
        "1\t1\t1\t1\t1\t1\t1\t0\n" +
        codeRows({"2 2 2 2 2 2 2", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                  "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 3"});
    std::string fault;
    auto grid = CellGrid::parseMap(text, fault);
    ASSERT_TRUE(grid) << fault;
    EXPECT_EQ((*grid)[0][7], 0);  // the eighth code starts the second row
    EXPECT_EQ((*grid)[1][7], 2);
    EXPECT_EQ((*grid)[6][0], 1);  // the file's last code (3) is not read
}

// From two digits on, the tens give the layers and the ones the effect: 25 is two layers of effect
// 5. A single digit is the layer value with no effect, and 10 gives 0 for both.
TEST(CellRecord, CodesGiveLayerAndEffect) {
    struct Case {
        int code, type, effect;
    };
    const Case cases[] = {{1, 1, 0}, {5, 5, 0}, {10, 0, 0}, {14, 1, 4}, {25, 2, 5}, {37, 3, 7}};
    for (const auto& c : cases) {
        CellData cell = CellGrid::decodeCell(c.code, 2, 3);
        EXPECT_EQ(cell.layers, c.type) << c.code;
        EXPECT_EQ(cell.effect, c.effect) << c.code;
        EXPECT_EQ(cell.slot, Vec2(2, 3));
    }
}

using MapBuildTest = BoardOnlyTest;

TEST_F(MapBuildTest, HolesNeverHoldACellOrAPiece) {
    build(codeRows({"0 1 1 1 1 1 0", "1 1 1 1 1 1 1", "1 1 1 -3 1 1 1", "1 1 1 1 1 1 1",
                    "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                    "0 1 1 1 1 1 0"}));
    // The zeros are the four corners; the -3 in text row 2, column 3 is slot (3, 6), so a negative
    // code makes a hole too.
    for (auto [x, y] : {std::pair{0, 8}, {6, 8}, {3, 6}, {0, 0}, {6, 0}}) {
        EXPECT_FALSE(cellGrid().cellObjects[x][y]) << x << "," << y;
        EXPECT_EQ(cellGrid().cellAt(x, y), nullptr);
        EXPECT_EQ(at(x, y), nullptr);
    }
    // A plain neighbour must be filled, or the checks above would also pass on a board that was
    // not built.
    EXPECT_NE(at(1, 8), nullptr);
    EXPECT_NE(cellGrid().cellAt(1, 8), nullptr);
}

TEST_F(MapBuildTest, CellsGetTheirCodeEffectAndOverlay) {
    build(codeRows({"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                    "1 1 14 1 25 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                    "1 1 1 1 1 1 1"}));
    Cell* lock = cellGrid().cellAt(2, 4);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->code, 14);
    EXPECT_EQ(lock->data.layers, 1);
    EXPECT_EQ(lock->data.effect, 4);
    // The overlay is the cell's first child. Its sprite is picked by the effect number, 4 for code
    // 14, and on a plain cell the child stays inactive.
    GameObject* overlay = lock->transform().getChild(0)->gameObject();
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(overlay->getComponent<SpriteRenderer>()->sprite, cellGrid().cellSprites[4]);
    Cell* ice = cellGrid().cellAt(4, 4);
    EXPECT_EQ(ice->data.effect, 5);
    EXPECT_FALSE(cellGrid().cellAt(0, 0)->transform().getChild(0)->gameObject()->activeSelf());
}

TEST_F(MapBuildTest, RemoveEffectPlaysOnceAndFreesThePiece) {
    build(codeRows({"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                    "1 1 1 1 25 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                    "1 1 1 1 1 1 1"}));
    // Drops what was logged during the build, so the count below covers the two removeEffect calls
    // alone.
    Log::takeCaptured();
    Cell* ice = cellGrid().cellAt(4, 4);
    ice->removeEffect();
    // The repeated call must not log a second "ice broken".
    ice->removeEffect();
    auto lines = Log::takeCaptured();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ice broken"), 1);
    EXPECT_EQ(ice->data.effect, 0);
    EXPECT_FALSE(ice->transform().getChild(0)->gameObject()->activeSelf());
}

TEST_F(MapBuildTest, BadMapsLeaveTheBoardEmptyWithOneLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* fault;
    };
    std::string emptyField = plainMap();
    // Offset 1 is the first tab of the map; doubling it leaves field 2 empty.
    emptyField.replace(1, 1, "\t\t");
    const Case cases[] = {
        {"missing", "", "no map file"},
        {"empty field", emptyField, "field 2 is not an integer"},
        {"short", "1\t1\t1\n", "only 3 of 63 fields"},
    };
    for (const auto& c : cases) {
        std::string name = std::string("bad ") + c.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        // The missing map gets no override, so its name leads to no text at all.
        if (std::string(c.name) != "missing")
            ResourceStore::shared().setOverride("Maps/" + name, c.text);
        Log::takeCaptured();
        // Started directly rather than through build(), which would set an override for its map in
        // every case.
        cellGrid().startRoutine(cellGrid().buildBoard(name));
        d().seconds(1.5f);
        auto lines = Log::takeCaptured();
        std::vector<std::string> mine;
        // Only lines naming this map are counted, so other log output cannot upset the check for
        // exactly one. The ASSERT also guards mine[0] below.
        for (auto& l : lines)
            if (l.find("Map \"" + name + "\"") != std::string::npos) mine.push_back(l);
        ASSERT_EQ(mine.size(), 1u) << c.name;
        EXPECT_NE(mine[0].find(c.fault), std::string::npos) << mine[0];
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y) {
                EXPECT_EQ(cellGrid().cellAt(x, y), nullptr);
                EXPECT_EQ(at(x, y), nullptr);
            }
        // After a refused map the grid must also report that none is loaded, besides having no
        // cells or pieces.
        EXPECT_FALSE(cellGrid().mapLoaded());
    }
}

}  // namespace
}  // namespace zs::test

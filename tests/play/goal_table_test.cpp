/*
 * Checks the goal table in two stages: first the parser and its lookups on small texts written in
 * the tests, then the shipped table and map files against the rules a playable level needs. Parser
 * complaints are read from the captured log, a global state that the fixture switches on and off
 * around a test. The asset tests read maps with a strict reader of their own, which reports the
 * first problem it finds, and cross-check them with the parsed table. Map cells may be looked up
 * by position only after that problem text has been found empty.
 */
#include "play/goal_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace zs {
namespace {

// Levels are numbered from 1, so loops run from 1 to 100 inclusive.
constexpr int kLevels = 100;
// MapFile::code and some of readMap's messages spell out the board size as 7, 8 and 9, so a change
// of size has to be made there too.
constexpr int kColumns = 7;
constexpr int kRows = 9;
// Longest time in seconds that a shipped level's clock may have; exactly 270 is still allowed.
constexpr float kClockCap = 270.0f;

const std::string kAssets = std::string(ZOOSWAP_TEST_DIR) + "/../assets/";

// Collects log lines instead of printing them, so that tests can count and search them. The
// settings are global, which is why TearDown puts both back. Taking the captured lines also
// empties the store, so a later check in the same test sees new lines only.
class GoalTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::setCapture(true);
    }
    void TearDown() override {
        Log::setCapture(false);
        Log::setEcho(true);
    }
};

const std::string kHeaderLine = "id,condition1,condition2,condition3,condition4,condition5,time\n";

// ----- condition texts ------------------------------------------------------------

TEST(GoalTextTest, ReadsCodeAndCount) {
    struct Case {
        const char* text;
        Goal goal;
    };
    // Leading zeros are accepted and carry no meaning: "03C007" reads as code 3, count 7.
    const Case cases[] = {
        {"3C20", {3, 20}}, {"0C1", {0, 1}},   {"6C150", {6, 150}},
        {"7C6", {7, 6}},   {"8C12", {8, 12}}, {"03C007", {3, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto goal = parseGoal(c.text);
        ASSERT_TRUE(goal.has_value());
        EXPECT_EQ(*goal, c.goal);
    }
}

TEST(GoalTextTest, RefusesTextsThatAreNoGoal) {
    // The list covers a missing part, a wrong or second separator, signs, spaces, fractions, a
    // zero count, codes above 8 and numbers too large for an int. Each must give an empty result;
    // an exception would fail the test as well.
    const char* cases[] = {
        "",      "C20",   "3C",   "3c20",  "3X20",  "9C5",   "10C5",          "-1C5",
        "3C0",   "3C-2",  "+3C2", "3 C20", "3C20x", "3C2C0", "99999999999C1", "3C99999999999",
        "3.0C2", "3C2.5", "C",    " 3C20",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseGoal(text).has_value());
    }
}

// ----- parsing ------------------------------------------------------------------------

TEST_F(GoalTableTest, ReadsRowsInOrderWithTrimmedFields) {
    // Mixes both line endings, blank lines and comments before and between the rows. The header is
    // still recognised although it is not the first line, and none of this may be logged.
    const std::string text =
        "# goals\r\n"
        "\n" +
        kHeaderLine +
        "1, 2C22 ,,,,,0\r\n"
        "   # an indented comment\n"
        "\t\n"
        "2,0C12,3C12,7C6,8C4,1C9, 55.5 \r\n"
        "3,,,,,,90";  // no final line feed
    const auto table = GoalTable::parse(text);
    EXPECT_TRUE(Log::takeCaptured().empty());
    ASSERT_EQ(table.size(), 3u);

    EXPECT_EQ(table.rows[0].id, "1");
    EXPECT_EQ(table.rows[0].goal1, "2C22");
    EXPECT_EQ(table.rows[0].goal2, "");
    EXPECT_EQ(table.rows[0].time, 0.0f);

    const auto& row = table.rows[1];
    EXPECT_EQ(row.id, "2");
    const std::array<std::string, 5> expected = {"0C12", "3C12", "7C6", "8C4", "1C9"};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(row.condition(n), expected[n - 1]) << n;
    // Conditions are numbered 1 to 5; a number outside that range gives an empty text.
    EXPECT_EQ(row.condition(0), "");
    EXPECT_EQ(row.condition(6), "");
    EXPECT_FLOAT_EQ(row.time, 55.5f);
    // Goals come in column order, with code and count split: "7C6" becomes {7, 6}. Empty
    // conditions add nothing, so the third row has no goals.
    const std::vector<Goal> goals = {{0, 12}, {3, 12}, {7, 6}, {8, 4}, {1, 9}};
    EXPECT_EQ(row.goals(), goals);

    EXPECT_TRUE(table.rows[2].goals().empty());
    EXPECT_FLOAT_EQ(table.rows[2].time, 90.0f);
}

TEST_F(GoalTableTest, EmptyTextGivesEmptyTable) {
    // The last text is one header line, joined by the compiler from three literals. Having no rows
    // is not an error: lookups answer with null or no value, and even a text without a header logs
    // nothing.
    for (const char* text : {"", "\n\n", "# only a comment\n",
                             "id,condition1,condition2,"
                             "condition3,condition4,"
                             "condition5,time\n"}) {
        SCOPED_TRACE(text);
        const auto table = GoalTable::parse(text);
        EXPECT_EQ(table.size(), 0u);
        EXPECT_EQ(table.rowById("1"), nullptr);
        EXPECT_EQ(table.goalsRow(1), nullptr);
        EXPECT_FALSE(table.levelTime(1).has_value());
    }
    EXPECT_TRUE(Log::takeCaptured().empty());
}

TEST_F(GoalTableTest, MalformedRowIsSkippedWithOneLogLine) {
    struct Case {
        const char* name;
        const char* row;
        const char* logged;  // part of the log line
    };
    // An empty field still counts as a field. "x,1C5,,,," has five commas and so six fields, one
    // short of seven, while "x,1C5,,,,," has all seven and fails only because its time is empty.
    const Case cases[] = {
        {"too few fields", "x,1C5,,,,", "6 fields"},
        {"too many fields", "x,1C5,,,,,30,", "8 fields"},
        {"one field", "x", "1 fields"},
        {"empty id", " ,1C5,,,,,30", "id"},
        {"goal code out of range", "x,9C5,,,,,30", "condition1"},
        {"lower-case separator", "x,1C5,,2c5,,,30", "condition3"},
        {"count missing", "x,1C5,,,,4C,30", "condition5"},
        {"zero count", "x,1C0,,,,,30", "condition1"},
        {"no separator", "x,15,,,,,30", "condition1"},
        {"time not a number", "x,1C5,,,,,soon", "time"},
        {"time with unit", "x,1C5,,,,,30s", "time"},
        {"time empty", "x,1C5,,,,,", "time"},
        {"negative time", "x,1C5,,,,,-5", "time"},
        {"time with sign", "x,1C5,,,,,+5", "time"},
        {"infinite time", "x,1C5,,,,,inf", "time"},
        {"time not a number value", "x,1C5,,,,,nan", "time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = kHeaderLine + "1,2C10,,,,,0\n" + c.row + "\n2,3C10,,,,,45\n";
        const auto table = GoalTable::parse(text);
        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(table.rows[0].id, "1");
        EXPECT_EQ(table.rows[1].id, "2");
        EXPECT_FLOAT_EQ(table.rows[1].time, 45.0f);
        const auto lines = Log::takeCaptured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("line 3"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    }
}

TEST_F(GoalTableTest, MissingHeaderIsLoggedAndTheLineReadAsARow) {
    // The first line is not thrown away when it turns out to be data: both rows are kept and the
    // only complaint is about the header.
    const auto table = GoalTable::parse("1,2C10,,,,,0\n2,,,,,,60\n");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.rows[0].goal1, "2C10");
    const auto lines = Log::takeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("header"), std::string::npos) << lines[0];

    // A second header further down is an ordinary malformed row.
    const auto twice = GoalTable::parse(kHeaderLine + kHeaderLine + "1,,,,,,0\n");
    // The repeated header has the right number of fields, but "condition1" is no goal text, so the
    // row is dropped with a single log line.
    EXPECT_EQ(twice.size(), 1u);
    EXPECT_EQ(Log::takeCaptured().size(), 1u);
}

// ----- lookups --------------------------------------------------------------------------

TEST_F(GoalTableTest, RowByIdFindsTheFirstRowWithTheId) {
    // The id "a" appears twice with different goals, so the expected "1C1" proves that the earlier
    // row wins. Ids are compared exactly, including case.
    const auto table = GoalTable::parse(kHeaderLine +
                                        "a,1C1,,,,,1\n"
                                        "b,2C2,,,,,2\n"
                                        "a,3C3,,,,,3\n");
    ASSERT_NE(table.rowById("a"), nullptr);
    EXPECT_EQ(table.rowById("a")->goal1, "1C1");
    ASSERT_NE(table.rowById("b"), nullptr);
    EXPECT_EQ(table.rowById("b")->goal1, "2C2");
    EXPECT_EQ(table.rowById("c"), nullptr);
    EXPECT_EQ(table.rowById(""), nullptr);
    EXPECT_EQ(table.rowById("A"), nullptr);
}

TEST_F(GoalTableTest, LevelGoalsComeFromItsRowAndItsClockFromTheNext) {
    const auto table = GoalTable::parse(kHeaderLine +
                                        "1,2C10,,,,,0\n"
                                        "2,3C20,,,,,60\n"
                                        "3,,,,,,75\n");
    struct Case {
        int level;
        const char* goal;  // nullptr: no row
        std::optional<float> time;
    };
    // Level 1 has goal "2C10" from the first row but 60 s from the second; the 0 in its own row is
    // not its clock. Level 3 is the last row, so it has a row, with an empty goal, but no time.
    const Case cases[] = {
        {0, nullptr, std::nullopt}, {1, "2C10", 60.0f},         {2, "3C20", 75.0f},
        {3, "", std::nullopt},      {4, nullptr, std::nullopt}, {-1, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const auto* row = table.goalsRow(c.level);
        if (c.goal == nullptr) {
            EXPECT_EQ(row, nullptr);
        } else {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->goal1, c.goal);
        }
        EXPECT_EQ(table.levelTime(c.level), c.time);
    }
}

// ----- the shipped assets ---------------------------------------------------------------

std::optional<std::string> readFile(const std::string& path) {
    // Binary mode keeps carriage returns as they are in the file, so readMap sees the same bytes
    // on any platform.
    std::ifstream in(path, std::ios::binary);
    // No value means the file could not be opened, which differs from an empty file's empty text.
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Codes in file order, with the top row of the board first. Code lookup by position does no range
// check, so it needs all 63 codes and a slot on the board.
struct MapFile {
    std::vector<int> codes;  // field k is slot x = k % 7, y = 8 - k / 7
    std::string problem;     // empty when well formed

    // The file's first line is y = 8, so (0, 8) is index 0, (0, 0) is index 56 and (6, 0) is index
    // 62.
    int code(int x, int y) const { return codes[static_cast<std::size_t>((8 - y) * 7 + x)]; }
    int count(int code) const {
        int n = 0;
        for (int c : codes) n += c == code ? 1 : 0;
        return n;
    }
};

// Reads a map the way the board build does (fields cut at tabs and line
// feeds, spaces and carriage returns around a number allowed), and checks
// the shape of the file: 9 lines of 7 integer codes from 0 to 6.
MapFile readMap(const std::string& name) {
    MapFile map;
    const auto text = readFile(kAssets + "Maps/" + name + ".txt");
    if (!text) {
        map.problem = "missing";
        return map;
    }
    std::string body = *text;
    // Removes one final line feed, which would otherwise open a tenth line. A second one stays and
    // is reported as an empty field.
    if (!body.empty() && body.back() == '\n') body.pop_back();
    int lines = 1;
    std::string field;
    // Ends the current field: trims it, converts it, stores it and starts the next. Only the first
    // problem is kept, because later ones are often just its consequences.
    auto finish = [&] {
        const auto first = field.find_first_not_of(" \r");
        const auto last = field.find_last_not_of(" \r");
        const std::string number =
            first == std::string::npos ? "" : field.substr(first, last - first + 1);
        // stoi stops quietly at the first character it can't use, so "3x" gives 3 with one
        // character used. Comparing that count with the length catches the rest.
        std::size_t used = 0;
        int value = -1;
        try {
            value = std::stoi(number, &used);
        } catch (...) {
            used = 0;
        }
        // An empty field makes stoi throw and leaves the used count at 0, equal to the field's
        // length, so it needs a test of its own.
        if (number.empty() || used != number.size()) {
            if (map.problem.empty()) map.problem = "field \"" + number + "\" is not an integer";
        } else if (value < 0 || value > 6) {
            if (map.problem.empty()) map.problem = "code " + number + " is outside 0..6";
        }
        // A bad field is stored too, so that the counts per line and in total still tell how many
        // fields there were.
        map.codes.push_back(value);
        field.clear();
    };
    for (char ch : body) {
        if (ch == '\t' || ch == '\n') {
            finish();
            if (ch == '\n') {
                if (map.codes.size() != static_cast<std::size_t>(lines * kColumns) &&
                    map.problem.empty())
                    map.problem = "line " + std::to_string(lines) + " does not hold 7 codes";
                ++lines;
            }
        } else {
            field += ch;
        }
    }
    // The last field has no separator after it and would be lost without this call.
    finish();
    // No line feed follows the last line, so the check in the loop skips it; a wrong length there
    // shows up in this total.
    if (map.codes.size() != kColumns * kRows && map.problem.empty())
        map.problem = std::to_string(map.codes.size()) + " fields instead of 63";
    if (lines != kRows && map.problem.empty())
        map.problem = std::to_string(lines) + " lines instead of 9";
    return map;
}

bool inBoard(int x, int y) {
    return x >= 0 && x < kColumns && y >= 0 && y < kRows;
}

// Three plain cells in a row or a column touching a neighbour of (x, y):
// a line there hits a special piece standing on (x, y).
int linesNextTo(const MapFile& map, int x, int y) {
    // Tries each cell as the start of a run going right or up. Runs overlap, so four plain cells
    // in a row count as two. For a special piece at (3, 4), plain cells (2, 3), (3, 3) and (4, 3)
    // count once, because (3, 3) is directly below it.
    int n = 0;
    // The board check has to come first, since runs starting near an edge reach past it and the
    // lookup itself checks nothing.
    auto plain = [&](int cx, int cy) { return inBoard(cx, cy) && map.code(cx, cy) == 1; };
    // Distance 1 means directly left, right, above or below; diagonal cells don't count.
    auto near = [&](int cx, int cy) { return std::abs(cx - x) + std::abs(cy - y) == 1; };
    for (int sx = 0; sx < kColumns; ++sx) {
        for (int sy = 0; sy < kRows; ++sy) {
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                bool all = true, touches = false;
                for (int k = 0; k < 3; ++k) {
                    all = all && plain(sx + k * dx, sy + k * dy);
                    touches = touches || near(sx + k * dx, sy + k * dy);
                }
                if (all && touches) ++n;
            }
        }
    }
    return n;
}

std::vector<std::string> allMapNames() {
    std::vector<std::string> names;
    for (int level = 1; level <= kLevels; ++level) names.push_back(std::to_string(level));
    names.push_back("classic");
    return names;
}

TEST(LevelMapsTest, EveryMapIsNineLinesOfSevenCodesFromZeroToSix) {
    for (const std::string& name : allMapNames()) {
        SCOPED_TRACE("map " + name);
        const MapFile map = readMap(name);
        EXPECT_EQ(map.problem, "");
        EXPECT_EQ(map.codes.size(), 63u);
    }
}

TEST(LevelMapsTest, EveryBoardCanBePlayed) {
    for (const std::string& name : allMapNames()) {
        SCOPED_TRACE("map " + name);
        const MapFile map = readMap(name);
        // Position lookups below need a complete map. This stops the whole test at the first bad
        // map, while the test before it goes on and reports them all.
        ASSERT_EQ(map.problem, "");
        // Enough free cells for the spawner to find a board with a move.
        EXPECT_GE(map.count(1), 25);
        // Counts overlapping runs of three plain cells. A board of plain cells only would have 5 *
        // 9 across and 7 * 7 upwards, 94 in all.
        int stretches = 0;
        for (int x = 0; x < kColumns; ++x) {
            for (int y = 0; y < kRows; ++y) {
                if (x + 2 < kColumns && map.code(x, y) == 1 && map.code(x + 1, y) == 1 &&
                    map.code(x + 2, y) == 1)
                    ++stretches;
                if (y + 2 < kRows && map.code(x, y) == 1 && map.code(x, y + 1) == 1 &&
                    map.code(x, y + 2) == 1)
                    ++stretches;
                const int code = map.code(x, y);
                // Codes 0 and 1 are no special pieces and need no line beside them.
                if (code < 2) continue;
                // A special piece changes only when a line forms next to it.
                EXPECT_GE(linesNextTo(map, x, y), 2)
                    << "special piece " << code << " at (" << x << ", " << y << ")";
            }
        }
        EXPECT_GE(stretches, 20);
    }
}

TEST(LevelMapsTest, ClassicBoardHoldsNoSpecialPieces) {
    // Classic mode has no animal list for a special piece to turn into.
    const MapFile map = readMap("classic");
    ASSERT_EQ(map.problem, "");
    for (int code = 2; code <= 6; ++code) EXPECT_EQ(map.count(code), 0) << code;
}

// Loads the shipped table anew for each test. The base set-up must run first so that the parser's
// log lines are captured. Malformed rows are dropped and would shift the rows after them, so a
// single log line fails the set-up, and the test body is then not run.
class ShippedGoalTableTest : public GoalTableTest {
protected:
    void SetUp() override {
        GoalTableTest::SetUp();
        const auto text = readFile(kAssets + "ExcelAsset/CheckpointsConditionsExcelData.csv");
        ASSERT_TRUE(text.has_value()) << "goal table asset missing";
        table = GoalTable::parse(*text);
        ASSERT_TRUE(Log::takeCaptured().empty()) << "the shipped table has malformed rows";
    }
    GoalTable table;
};

TEST_F(ShippedGoalTableTest, CoversEveryLevelAndTheClockRowAfterIt) {
    // Level 100 takes its clock from row 101; the table must hold one more row beyond that.
    ASSERT_GE(table.size(), static_cast<std::size_t>(kLevels + 2));
    for (std::size_t row = 0; row < table.size(); ++row) {
        // Ids run from 1 without gaps, so a row's id and its place in the table agree: index 0 has
        // id "1".
        EXPECT_EQ(table.rows[row].id, std::to_string(row + 1)) << "row " << row;
        for (int n = 1; n <= 5; ++n) {
            const std::string& condition = table.rows[row].condition(n);
            if (condition.empty()) continue;
            const auto goal = parseGoal(condition);
            ASSERT_TRUE(goal.has_value()) << "row " << row << ": " << condition;
            EXPECT_GE(goal->code, 0);
            EXPECT_LE(goal->code, kMaxGoalCode);
        }
    }
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto time = table.levelTime(level);
        ASSERT_TRUE(time.has_value());
        // The first row's own time is not covered here, as level 1 already reads the second row.
        EXPECT_GT(*time, 0.0f);
        EXPECT_LE(*time, kClockCap);
    }
}

TEST_F(ShippedGoalTableTest, GoalsAreDistinctAndIncludeAnAnimal) {
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto* row = table.goalsRow(level);
        ASSERT_NE(row, nullptr);
        const auto goals = row->goals();
        EXPECT_FALSE(goals.empty());
        std::set<int> codes;
        int animals = 0;
        // Codes 0 to 6 are counted as animals; the remaining codes, 7 and 8, are not enough on
        // their own.
        for (const Goal& goal : goals) {
            // A second slot with the same code would never count anything.
            EXPECT_TRUE(codes.insert(goal.code).second) << "code " << goal.code << " twice";
            if (goal.code <= 6) ++animals;
        }
        // The animal list is the goal animals plus two: with none the
        // board would be played with two kinds.
        EXPECT_GE(animals, 1);
    }
}

TEST_F(ShippedGoalTableTest, SpecialGoalsAreProvidedByTheMap) {
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto* row = table.goalsRow(level);
        ASSERT_NE(row, nullptr);
        const MapFile map = readMap(std::to_string(level));
        ASSERT_EQ(map.problem, "");
        // The goal may ask for at most as many pieces as the level's own map holds. A count of 6
        // for layered pieces passes with six cells of code 5 and fails with five.
        for (const Goal& goal : row->goals()) {
            // Only the first hit on a four-layer piece (cell code 5) counts
            // for layered pieces; only a frozen piece (cell code 6) set free
            // counts for frozen pieces.
            if (goal.code == kGoalLayered) {
                EXPECT_LE(goal.count, map.count(5));
            }
            if (goal.code == kGoalFrozen) {
                EXPECT_LE(goal.count, map.count(6));
            }
        }
    }
}

}  // namespace
}  // namespace zs

#pragma once

#include "session/stored_names.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zs {

// The level goal table: the goals and the clock of every level, loaded from
// the table asset "ExcelAsset/GoalTable" (a CSV file).
//
// Text format, one row per line:
//
//   # comment lines start with '#'; blank lines are ignored
//   id,goal1,goal2,goal3,goal4,goal5,time
//   1,2C22,,,,,0
//   2,0C12,3C12,,,,55
//
// The header line is the first line that is not a comment. Fields are
// trimmed of spaces, tabs and carriage returns. A condition is empty (no
// goal) or "<code>C<count>"; time is a decimal number of seconds, 0 or more.
// A malformed row is left out of the table (parse() writes one log line for
// it when asked to) and remembered with its reason.
//
// Rows are found by their id: the goals of level N are on the row with id
// "N", and the clock of level N is the time on the row with id "N + 1", the
// row after the level's own. The table therefore holds one row more than the
// levels. A malformed or missing row costs only the levels that read it: they
// play with the default goal or the default clock.

// The goal of a level whose row is malformed or missing: an animal that
// every level's animal list holds (the list starts with the goal animals).
inline constexpr char kDefaultGoalCondition[] = "0C30";

// Goal codes: 0 to 6 an animal kind, 7 layered pieces, 8 frozen pieces.
inline constexpr int kGoalLayered = 7;
inline constexpr int kGoalFrozen = 8;
inline constexpr int kMaxGoalCode = 8;

// A goal read from a condition text: "3C20" is 20 pieces of code 3.
struct Goal {
    int code = 0;
    int count = 0;

    bool operator==(const Goal&) const = default;
};

// Reads "<code>C<count>": digits, a capital C, digits, nothing else. The code
// must be a goal code (0 to 8) and the count at least 1; anything else,
// including the empty text, gives nothing.
std::optional<Goal> parseGoal(std::string_view text);

// Base row of a table: its key.
struct KeyedRow {
    std::string id;
};

// One row of the goal table.
struct GoalRow : KeyedRow {
    std::string goal1;
    std::string goal2;
    std::string goal3;
    std::string goal4;
    std::string goal5;
    float time = 0.0f;

    // goal1 .. goal5 for number 1 .. 5; an empty text otherwise.
    const std::string& condition(int number) const;
    // The goals of the non-empty goalPanel, in column order.
    std::vector<Goal> goals() const;
};

// A table of rows in order, with a lookup by id.
template <typename Row>
class KeyedTable {
public:
    std::vector<Row> rows;

    // The first row, in order, whose id equals targetId; nullptr when the
    // table has no rows or no row matches.
    const Row* rowById(std::string_view targetId) const {
        for (const Row& item : rows)
            if (item.id == targetId) return &item;
        return nullptr;
    }
};

class GoalTable : public KeyedTable<GoalRow> {
public:
    // A row left out of the table: its id as written, its line and why.
    struct SkippedRow {
        std::string id;
        std::size_t line = 0;
        std::string reason;
    };
    std::vector<SkippedRow> skipped;

    // Reads the table text; never fails. Bad rows are left out and listed in
    // `skipped`; with logSkipped each also writes one log line.
    static GoalTable parse(std::string_view text, bool logSkipped = true);

    std::size_t size() const { return rows.size(); }

    // The row holding the goals of level (counted from 1): the row with id
    // "level"; nullptr when the table has no such row.
    const GoalRow* goalsRow(int level) const;
    // The clock of level: the time on the row with id "level + 1"; nothing
    // when the table has no such row.
    std::optional<float> levelTime(int level) const;
    // Why the table has no row with this id, for a log line: the skipped
    // line and its reason, or that no line holds the id.
    std::string whyNoRow(int id) const;
};

}  // namespace zs

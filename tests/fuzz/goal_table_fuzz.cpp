// The goal table (assets/ExcelAsset/CheckpointsConditionsExcelData.csv)
// through GoalTable::parse.
//
// Every row the parser keeps is sound (an id, each condition empty or a goal,
// a finite clock of 0 or more), the lookups stay inside the table, and the
// kept rows, written back as a table, read as the same rows.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "play/goal_table.h"

using namespace zs;

namespace {

std::string timeText(float t) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, t, std::chars_format::fixed);
    FUZZ_CHECK(ec == std::errc(), "a clock does not print");
    return std::string(buf, end);
}

bool sameRow(const GoalRow& a, const GoalRow& b) {
    return a.id == b.id && a.goal1 == b.goal1 && a.goal2 == b.goal2 && a.goal3 == b.goal3 &&
           a.goal4 == b.goal4 && a.goal5 == b.goal5 && a.time == b.time;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GoalTable table = GoalTable::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string written = "id,condition1,condition2,condition3,condition4,condition5,time\n";
    for (const GoalRow& row : table.rows) {
        FUZZ_CHECK(!row.id.empty(), "a kept row has no id");
        FUZZ_CHECK(std::isfinite(row.time) && row.time >= 0, "a kept row has a bad clock");
        std::size_t conditions = 0;
        for (int number = 1; number <= 5; ++number) {
            const std::string& c = row.condition(number);
            if (c.empty()) continue;
            ++conditions;
            auto goal = parseGoal(c);
            FUZZ_CHECK(goal.has_value(), "a kept row holds an unreadable goal: " + c);
            FUZZ_CHECK(goal->code >= 0 && goal->code <= kMaxGoalCode && goal->count >= 1, c);
        }
        FUZZ_CHECK(row.goals().size() == conditions, "goals() lost a condition of " + row.id);
        FUZZ_CHECK(table.rowById(row.id) != nullptr, "rowById misses " + row.id);
        written += row.id + "," + row.goal1 + "," + row.goal2 + "," + row.goal3 + "," + row.goal4 +
                   "," + row.goal5 + "," + timeText(row.time) + "\n";
    }
    // Rows are found by their id: level N's goals on row "N", its clock on
    // row "N + 1".
    const int n = static_cast<int>(table.size());
    for (int level : {-1, 0, 1, 2, n - 1, n, n + 1}) {
        const GoalRow* row = table.goalsRow(level);
        FUZZ_CHECK(!row || (row >= table.rows.data() && row < table.rows.data() + n),
                   "goalsRow outside the table");
        FUZZ_CHECK(row == (level >= 1 ? table.rowById(std::to_string(level)) : nullptr),
                   "goalsRow of level " + std::to_string(level) + " is not its row");
        bool clocked = level >= 1 && table.rowById(std::to_string(level + 1)) != nullptr;
        FUZZ_CHECK(table.levelTime(level).has_value() == clocked,
                   "levelTime of level " + std::to_string(level));
    }
    GoalTable again = GoalTable::parse(written);
    FUZZ_CHECK(again.size() == table.size(), "written table reads with another row count");
    for (std::size_t i = 0; i < table.size(); ++i)
        FUZZ_CHECK(sameRow(again.rows[i], table.rows[i]), "row " + table.rows[i].id + " changed");
    return 0;
}

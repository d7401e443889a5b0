/*
 * Reads the level goals from comma-separated text and answers lookups by level. Each line is cut
 * into trimmed views of the input, checked by strict number readers, and copied into a row only
 * once it has passed; a bad line is recorded with its number and reason while reading goes on.
 * Goals come from the row with the level's own number, but the level time comes from the row after
 * it.
 */
#include "play/goal_table.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

#include "platform/core/log.h"

namespace zs {

namespace {

// The size of this list is also the number of fields each row must have.
constexpr std::array<std::string_view, 7> kHeader = {
    "id", "condition1", "condition2", "condition3", "condition4", "condition5", "time"};

// Carriage return counts as space, so text with Windows line ends reads the same. A blank input
// gives an empty view.
std::string_view trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kSpace);
    return s.substr(first, last - first + 1);
}

// Empty fields are kept: "1,,2" gives three fields, the middle one empty. The result has at least
// one field, so reading the first is valid even without a comma.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const auto comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(trim(line.substr(start)));
            return fields;
        }
        fields.push_back(trim(line.substr(start, comma - start)));
        start = comma + 1;
    }
}

bool isHeader(const std::vector<std::string_view>& fields) {
    if (fields.size() != kHeader.size()) return false;
    for (std::size_t i = 0; i < kHeader.size(); ++i)
        if (fields[i] != kHeader[i]) return false;
    return true;
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The digit test comes first because from_chars would accept a minus sign. A number too large for
// int gives no value instead of wrapping.
std::optional<int> readInt(std::string_view s) {
    if (!allDigits(s)) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Takes plain decimals such as "90.5". With the fixed format "1e2" stops at the e and fails the
// end test; "inf" and "nan" can parse, so the finite test rejects them.
std::optional<float> readTime(std::string_view s) {
    if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
    float value = 0.0f;
    const auto [end, ec] =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if (!std::isfinite(value) || value < 0.0f) return std::nullopt;
    return value;
}

}  // namespace

// Splits at the first C: "3C20" is code 3, count 20. "C5" lacks a code, "3C0" has a count below 1,
// and "3C2C1" leaves a non-digit in the count, so each gives no goal.
std::optional<Goal> parseGoal(std::string_view text) {
    const auto c = text.find('C');
    if (c == std::string_view::npos) return std::nullopt;
    const auto code = readInt(text.substr(0, c));
    const auto count = readInt(text.substr(c + 1));
    if (!code || !count) return std::nullopt;
    if (*code > kMaxGoalCode || *count < 1) return std::nullopt;
    return Goal{*code, *count};
}

const std::string& GoalRow::condition(int number) const {
    // Static so that the returned reference stays valid for numbers outside 1 to 5.
    static const std::string kNone;
    switch (number) {
        case 1:
            return goal1;
        case 2:
            return goal2;
        case 3:
            return goal3;
        case 4:
            return goal4;
        case 5:
            return goal5;
        default:
            return kNone;
    }
}

// Empty conditions leave no gap, so a goal's index is not its condition number: with goal1 empty,
// goal2 comes out at index 0.
std::vector<Goal> GoalRow::goals() const {
    std::vector<Goal> out;
    for (int number = 1; number <= 5; ++number)
        if (auto goal = parseGoal(condition(number))) out.push_back(*goal);
    return out;
}

GoalTable GoalTable::parse(std::string_view text, bool logSkipped) {
    GoalTable table;
    // Shared with skipRow by reference, so a skipped line is recorded under the id read from it.
    std::string_view id;
    auto skipRow = [&](std::size_t lineNumber, const std::string& reason) {
        table.skipped.push_back({std::string(id), lineNumber, reason});
        if (logSkipped)
            Log::info("goal table: line " + std::to_string(lineNumber) + " skipped: " + reason);
    };
    bool headerSeen = false;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank and comment lines are dropped, so reported numbers match the lines
        // of the text, starting at 1.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;

        const auto fields = splitFields(line);
        id = fields[0];
        // Just the first line with content may be the header. If it differs it is read as data, so
        // a table without a header keeps its first row.
        if (!headerSeen) {
            headerSeen = true;
            if (isHeader(fields)) continue;
            Log::info("goal table: line " + std::to_string(lineNumber) +
                      " is not the header line; reading it as a row");
        }
        if (fields.size() != kHeader.size()) {
            skipRow(lineNumber, "has " + std::to_string(fields.size()) + " fields instead of 7");
            continue;
        }
        if (fields[0].empty()) {
            skipRow(lineNumber, "the id is empty");
            continue;
        }
        bool good = true;
        // Stops at the first bad condition, giving one skip record per line. An empty condition is
        // allowed.
        for (int number = 1; number <= 5 && good; ++number) {
            const std::string_view condition = fields[number];
            if (!condition.empty() && !parseGoal(condition)) {
                skipRow(lineNumber, "condition" + std::to_string(number) + " \"" +
                                        std::string(condition) + "\" is not <code 0-8>C<count>");
                good = false;
            }
        }
        if (!good) continue;
        const auto time = readTime(fields[6]);
        if (!time) {
            skipRow(lineNumber,
                    "time \"" + std::string(fields[6]) + "\" is not a number of seconds");
            continue;
        }

        GoalRow item;
        item.id = std::string(fields[0]);
        item.goal1 = std::string(fields[1]);
        item.goal2 = std::string(fields[2]);
        item.goal3 = std::string(fields[3]);
        item.goal4 = std::string(fields[4]);
        item.goal5 = std::string(fields[5]);
        item.time = *time;
        table.rows.push_back(std::move(item));
    }
    return table;
}

const GoalRow* GoalTable::goalsRow(int level) const {
    if (level < 1) return nullptr;
    return rowById(std::to_string(level));
}

// The time for level 4 is taken from row "5". INT_MAX is refused because adding 1 would overflow.
std::optional<float> GoalTable::levelTime(int level) const {
    if (level < 1 || level == INT_MAX) return std::nullopt;
    const GoalRow* row = rowById(std::to_string(level + 1));
    if (!row) return std::nullopt;
    return row->time;
}

// Compares ids as text, so a skipped "07" does not explain a missing 7. The first matching record
// supplies the reason.
std::string GoalTable::whyNoRow(int id) const {
    const std::string wanted = std::to_string(id);
    for (const SkippedRow& s : skipped)
        if (s.id == wanted)
            return "line " + std::to_string(s.line) + " of the goal table is malformed (" +
                   s.reason + ")";
    return "the goal table has no row " + wanted;
}

}  // namespace zs

/*
 * Turns a classic game's snapshot into JSON text and back, and keeps that text and the number of
 * an unfinished level in the preference store. Writing goes through rowsOf and slotToken, reading
 * through readField, readFlag and readRows; the first bad value fills the fault text and no
 * snapshot is returned. Both directions share one format, so a change to one needs the same change
 * in the other and a new kVersion.
 */
#include "modes/saved_game.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "modes/classic_rounds.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "session/stored_names.h"

namespace zs {

namespace {

using Json = nlohmann::ordered_json;

// A slot as text: "#" a hole, "." an empty cell, else the piece's type, then
// "/power" when it has one and "*" when it carries the power marker.
std::string slotToken(const SlotPiece& slot) {
    // A hole wins over an empty cell. Type 3 with power 1 and the marker gives "3/1*".
    if (slot.hole) return "#";
    if (slot.empty) return ".";
    std::string s = std::to_string(slot.type);
    if (slot.power != 0) s += "/" + std::to_string(slot.power);
    if (slot.marker) s += "*";
    return s;
}

// The whole text must be a number that fits an int: empty text, "12a" and overflow fail. On
// failure out may already be changed, to 12 for "12a".
bool readNumber(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Types outside these ranges are refused, so a damaged save can't bring an unknown piece onto the
// board.
bool knownType(int type) {
    return (type >= 0 && type < piece::kAnimalCount) || type == piece::kMagic ||
           type == piece::kStar || (type >= piece::kSpecialBase && type < 1000);
}

bool knownPower(int power) {
    return power == power::kNone || power == power::kBomb || power == power::kRowClear ||
           power == power::kColumnClear || power == power::kBonusTime || power == power::kMagic;
}

std::optional<SlotPiece> parseSlot(std::string_view t) {
    SlotPiece slot;
    if (t == "#") {
        slot.hole = true;
        return slot;
    }
    if (t == ".") {
        slot.empty = true;
        return slot;
    }
    // The marker is written last, so it comes off first: "3/1*" becomes "3/1", then type 3 and
    // power 1.
    if (!t.empty() && t.back() == '*') {
        slot.marker = true;
        t.remove_suffix(1);
    }
    size_t cut = t.find('/');
    if (!readNumber(t.substr(0, cut), slot.type) || !knownType(slot.type)) return std::nullopt;
    // A written power of 0 is refused, because slotToken leaves the "/" out when there is none.
    if (cut != std::string_view::npos &&
        (!readNumber(t.substr(cut + 1), slot.power) || slot.power == 0 || !knownPower(slot.power)))
        return std::nullopt;
    return slot;
}

// Rows from the top row (y 8) down, seven fields each separated by spaces.
template <class Field>
Json rowsOf(Field field) {
    Json rows = Json::array();
    for (int y = kBoardHeight - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < kBoardWidth; ++x) row += (x ? " " : "") + field(x, y);
        rows.push_back(row);
    }
    return rows;
}

// Reads 9 rows of 7 fields through `read` (false: a bad field).
template <class Read>
bool readRows(const Json& rows, const char* what, std::string& fault, Read read) {
    if (!rows.is_array() || rows.size() != kBoardHeight) {
        fault = std::string(what) + " must be 9 rows";
        return false;
    }
    for (int r = 0; r < kBoardHeight; ++r) {
        if (!rows[r].is_string()) {
            fault = std::string(what) + " row " + std::to_string(r + 1) + " is not a text";
            return false;
        }
        // Splits on any run of whitespace, so extra spaces between fields do no harm.
        std::istringstream in(rows[r].get<std::string>());
        std::vector<std::string> fields;
        for (std::string f; in >> f;) fields.push_back(f);
        if (fields.size() != kBoardWidth) {
            fault = std::string(what) + " row " + std::to_string(r + 1) + " must hold 7 fields";
            return false;
        }
        // Rows are stored from the top: the first, r = 0, fills y 8 and the last, r = 8, fills y
        // 0. Fault texts count rows and columns from 1.
        for (int x = 0; x < kBoardWidth; ++x)
            if (!read(x, kBoardHeight - 1 - r, fields[x])) {
                fault = std::string(what) + " row " + std::to_string(r + 1) + " column " +
                        std::to_string(x + 1) + ": \"" + fields[x] + "\" is not understood";
                return false;
            }
    }
    return true;
}

// An integer field within [low, high]; false with a fault otherwise.
bool readField(const Json& j, const char* key, int low, int high, int& out, std::string& fault) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
        fault = std::string("\"") + key + "\" is missing or not a whole number";
        return false;
    }
    // Read as a wider type so that a value such as 3000000000 meets the range check instead of
    // being cut down to an int first.
    long long v = it->get<long long>();
    if (v < low || v > high) {
        fault = std::string("\"") + key + "\" is " + std::to_string(v) + ", outside " +
                std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    out = int(v);
    return true;
}

bool readFlag(const Json& j, const char* key, bool& out, std::string& fault) {
    auto it = j.find(key);
    // Only true and false pass; the numbers 0 and 1 are refused.
    if (it == j.end() || !it->is_boolean()) {
        fault = std::string("\"") + key + "\" is missing or not true/false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace

std::string classicSnapshotToJson(const ClassicSnapshot& s) {
    // The keys keep the order written here, and equal snapshots give equal text, which
    // writeClassicSave relies on to skip needless writes.
    Json j;
    j["version"] = ClassicSnapshot::kVersion;
    j["classic_level"] = s.classicLevel;
    j["round"] = s.round;
    j["target"] = s.target;
    j["score"] = s.score;
    j["round_start"] = s.roundStart;
    j["bonus_animal"] = s.bonusAnimal;
    j["award_animal"] = s.awardAnimal;
    j["awards_item"] = s.awardsItem;
    j["award_item"] = s.awardItemIndex;
    j["award_panel_open"] = s.awardPanelOpen;
    j["cells"] = rowsOf([&](int x, int y) { return std::to_string(s.cells[x][y]); });
    j["board"] = rowsOf([&](int x, int y) { return slotToken(s.board[x][y]); });
    return j.dump();
}

std::optional<ClassicSnapshot> classicSnapshotFromJson(std::string_view text, std::string& fault) {
    // With exceptions turned off, bad text comes back as a discarded value, tested on the next
    // line.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        fault = "not a JSON object";
        return std::nullopt;
    }
    int version = 0;
    // Checked before the other fields, so a save in another format is reported by its version and
    // not as a missing field.
    if (!readField(j, "version", 0, 1 << 30, version, fault)) return std::nullopt;
    if (version != ClassicSnapshot::kVersion) {
        fault = "version " + std::to_string(version) + ", this game reads version " +
                std::to_string(ClassicSnapshot::kVersion);
        return std::nullopt;
    }
    ClassicSnapshot s;
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    if (!readField(j, "classic_level", 1, kMaxInt, s.classicLevel, fault) ||
        !readField(j, "round", 1, ClassicRounds::kMaxRound, s.round, fault) ||
        !readField(j, "target", 0, kMaxInt, s.target, fault) ||
        !readField(j, "score", 0, kMaxInt, s.score, fault) ||
        !readField(j, "round_start", 0, kMaxInt, s.roundStart, fault) ||
        !readField(j, "bonus_animal", -1, piece::kAnimalCount - 1, s.bonusAnimal, fault) ||
        !readField(j, "award_animal", -1, piece::kAnimalCount - 1, s.awardAnimal, fault) ||
        !readFlag(j, "awards_item", s.awardsItem, fault) ||
        !readField(j, "award_item", 0, 4, s.awardItemIndex, fault) ||
        !readFlag(j, "award_panel_open", s.awardPanelOpen, fault))
        return std::nullopt;
    // The target follows from the round, so round 3 must carry three times kRoundScore; a save
    // where the two disagree is refused.
    if (s.target != s.round * ClassicRounds::kRoundScore) {
        fault = "target " + std::to_string(s.target) + " is not round " + std::to_string(s.round) +
                "'s target " + std::to_string(s.round * ClassicRounds::kRoundScore);
        return std::nullopt;
    }
    // Equal values are accepted: nothing has been scored since the round began.
    if (s.roundStart > s.score) {
        fault = "the round starts above the score";
        return std::nullopt;
    }
    auto cell = [&](int x, int y, const std::string& f) { return readNumber(f, s.cells[x][y]); };
    auto slot = [&](int x, int y, const std::string& f) {
        auto p = parseSlot(f);
        // A slot is stored only when its text parsed; a false result makes readRows name the row
        // and column.
        if (p) s.board[x][y] = *p;
        return p.has_value();
    };
    // A missing key gives a null value here, which readRows reports as not being 9 rows.
    if (!readRows(j.value("cells", Json()), "cells", fault, cell) ||
        !readRows(j.value("board", Json()), "board", fault, slot))
        return std::nullopt;
    // Cell code 0 and the hole mark "#" must fall on the same places, since both describe the
    // shape of the board.
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if ((s.cells[x][y] == 0) != s.board[x][y].hole) {
                fault = "board and cells disagree on the hole at (" + std::to_string(x) + ", " +
                        std::to_string(y) + ")";
                return std::nullopt;
            }
    return s;
}

std::optional<ClassicSnapshot> readClassicSave() {
    PreferenceStore& prefs = PreferenceStore::current();
    // Having no save is normal and isn't logged; a save that can't be read is logged and left in
    // the store.
    if (!prefs.hasKey(kClassicSaveKey)) return std::nullopt;
    std::string fault;
    auto s = classicSnapshotFromJson(prefs.getString(kClassicSaveKey, ""), fault);
    if (!s) Log::info("Saved classic game ignored (" + fault + "); a new game starts instead");
    return s;
}

void writeClassicSave(const ClassicSnapshot& snapshot) {
    PreferenceStore& prefs = PreferenceStore::current();
    std::string text = classicSnapshotToJson(snapshot);
    // Writes only when the text differs from the stored one, so this can be called often without
    // repeated writes.
    if (prefs.getString(kClassicSaveKey, "") != text) prefs.setString(kClassicSaveKey, text);
}

void clearClassicSave() {
    PreferenceStore& prefs = PreferenceStore::current();
    if (prefs.hasKey(kClassicSaveKey)) prefs.deleteKey(kClassicSaveKey);
}

void markUnfinishedLevel(int level) {
    PreferenceStore& prefs = PreferenceStore::current();
    if (prefs.getInt(kUnfinishedLevelKey, 0) != level) prefs.setInt(kUnfinishedLevelKey, level);
}

void clearUnfinishedLevel() {
    PreferenceStore& prefs = PreferenceStore::current();
    if (prefs.hasKey(kUnfinishedLevelKey)) prefs.deleteKey(kUnfinishedLevelKey);
}

std::optional<int> takeUnfinishedLevel() {
    PreferenceStore& prefs = PreferenceStore::current();
    int level = prefs.getInt(kUnfinishedLevelKey, 0);
    // Cleared as it is read, so a second call gives nothing until a level is marked again. A
    // stored 0 or negative number is removed too and counts as no level.
    clearUnfinishedLevel();
    if (level <= 0) return std::nullopt;
    return level;
}

}  // namespace zs

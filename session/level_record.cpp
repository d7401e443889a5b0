/*
 * Turns the progress of all levels into one comma-separated text in the preference store and back.
 * A level takes four fields: locked, stars, best score and background. Its number is not stored
 * but follows from its position, so the order of the list matters. Loading replaces unreadable or
 * absent levels with default ones, brings numbers into range and saves the result if anything had
 * to change.
 */
#include "session/level_record.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <string_view>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"

namespace zs {

namespace {

// A comma at the end yields one more, empty field: "a,b," gives "a", "b" and "". Saved text ends
// that way, so two levels split into nine fields. Empty text gives a single empty field.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;) {
        size_t comma = text.find(',', from);
        if (comma == std::string::npos) {
            fields.push_back(text.substr(from));
            return fields;
        }
        fields.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool readBool(std::string_view field, bool& out) {
    // Case is ignored, so the "True" that toSaveString writes and a plain "true" read alike.
    std::string lower(trimmed(field));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true")
        out = true;
    else if (lower == "false")
        out = false;
    else
        return false;
    return true;
}

// A whole decimal 32-bit integer, with an optional sign.
bool readInt(std::string_view field, int& out) {
    std::string_view s = trimmed(field);
    // from_chars accepts a minus sign but no plus, so the plus is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both checks are needed: "12x" converts but stops before the x, and a number too large for
    // int reports an error.
    return ec == std::errc() && end == s.data() + s.size();
}

// Record `level` from the four fields at `at`; false when one is unreadable.
bool readRecord(const std::vector<std::string>& fields, size_t at, LevelRecord& p) {
    return readBool(fields[at], p.locked) && readInt(fields[at + 1], p.stars) &&
           readInt(fields[at + 2], p.bestScore) && readInt(fields[at + 3], p.background);
}

// Brings stars and best score into their range; a description of the first
// change goes to `note` when it is still empty. Returns the changes made.
int clampRecord(LevelRecord& p, std::string& note) {
    int changes = 0;
    auto clampField = [&](int& value, int low, int high, const char* what) {
        // Example: a best score of -5 at level 3 becomes 0, counts as one change and gives the
        // note "level 3 holds -5 as its best score, read as 0".
        int kept = std::clamp(value, low, high);
        if (kept == value) return;
        if (note.empty())
            note = "level " + std::to_string(p.level) + " holds " + std::to_string(value) + " " +
                   what + ", read as " + std::to_string(kept);
        value = kept;
        ++changes;
    };
    clampField(p.stars, 0, LevelRecord::kMostStars, "stars");
    clampField(p.bestScore, 0, INT_MAX, "as its best score");
    return changes;
}

std::shared_ptr<LevelRecord> freshRecord(int level) {
    auto p = std::make_shared<LevelRecord>();
    p->level = level;
    p->name = std::to_string(level);
    return p;
}

}  // namespace

std::string LevelRecord::toSaveString() const {
    return std::string(locked ? "True" : "False") + "," + std::to_string(stars) + "," +
           std::to_string(bestScore) + "," + std::to_string(background) + ",";
}

int SavedProgress::defaultBackground(int level) {
    struct Band {
        int last;
        int background;
    };
    static constexpr Band bands[] = {{24, 0},  {46, 3},  {48, 1},  {85, 2},  {101, 0}, {121, 1},
                                     {140, 2}, {181, 3}, {223, 2}, {241, 1}, {279, 0}, {297, 2}};
    // The first band whose last level is not below `level` wins, so the table must stay in
    // ascending order. Level 46 gets 3, level 47 gets 1, and levels past 297 get 0.
    for (const Band& b : bands)
        if (level <= b.last) return b.background;
    return 0;
}

const std::string& SavedProgress::defaultProgress() {
    static const std::string text = [] {
        std::string t;
        for (int level = 1; level <= kDefaultLevels; ++level) {
            LevelRecord p;
            p.locked = level > 1;
            p.background = defaultBackground(level);
            t += p.toSaveString();
        }
        return t;
    }();
    return text;
}

void SavedProgress::save(const LevelRecords& list) {
    text_.clear();
    // A null entry writes nothing, which would move the levels after it one place forward when
    // read back, so the list should hold none.
    for (const auto& p : list)
        if (p) text_ += p->toSaveString();
    PreferenceStore::current().setString(kProgressKey, text_);
}

SavedProgress::Reading SavedProgress::read(const std::string& text) {
    Reading r;
    std::vector<std::string> fields = splitAtCommas(text);
    // The fallback is indexed without a length check, so kDefaultLevels must not be smaller than
    // kLoadedLevels.
    std::vector<std::string> fallback = splitAtCommas(defaultProgress());
    bool lastWon = false;
    for (int k = 0; k < kLoadedLevels; ++k) {
        auto p = freshRecord(k + 1);
        size_t at = static_cast<size_t>(4 * k);
        // Example: ten fields hold levels 1 and 2 whole. For k = 2 the record would need fields 8
        // to 11, so it is absent and the fault reads "it ends after level 2".
        bool present = at + 3 < fields.size();
        if (!present || !readRecord(fields, at, *p)) {
            if (r.fault.empty())
                r.fault = present  ? "level " + std::to_string(k + 1) + " is unreadable"
                          : k == 0 ? std::string("it holds no level")
                                   : "it ends after level " + std::to_string(k);
            // A failed read may have filled some fields of `p` already, so the mended record
            // starts from a new one.
            auto mended = freshRecord(k + 1);
            readRecord(fallback, at, *mended);
            // A won level before it opens this one, as the win would have.
            if (lastWon) mended->locked = false;
            p = mended;
        }
        r.clamped += clampRecord(*p, r.clampNote);
        // Taken after clamping, so a negative star count does not pass for a win.
        lastWon = p->stars > 0;
        r.list.push_back(p);
    }
    return r;
}

std::string SavedProgress::keepAside(const std::string& text) {
    PreferenceStore& prefs = PreferenceStore::current();
    std::string key = kKeptProgressKey;
    // Stops at the first key that is free or already holds this very text, so different texts do
    // not overwrite each other and the same one is not kept twice.
    for (int n = 2; prefs.hasKey(key) && prefs.getString(key) != text; ++n)
        key = std::string(kKeptProgressKey) + "." + std::to_string(n);
    prefs.setString(key, text);
    return key;
}

LevelRecords SavedProgress::load() {
    text_ = PreferenceStore::current().getString(kProgressKey);
    Reading r = read(text_);
    if (!r.fault.empty()) {
        std::string kept = text_.empty() ? "nothing to keep" : "kept under " + keepAside(text_);
        Log::info("SavedProgress: saved progress under DATA cannot be read (" + r.fault + "), " +
                  kept + "; the missing levels start from the default progress");
    }
    if (r.clamped > 0)
        Log::info("SavedProgress: " + std::to_string(r.clamped) +
                  " out-of-range value(s) under DATA brought into range (" + r.clampNote + ")");
    // Saving overwrites the text just read, so keepAside has to run before this. Text that needed
    // no change is not written again.
    if (!r.fault.empty() || r.clamped > 0) save(r.list);
    return r.list;
}

}  // namespace zs

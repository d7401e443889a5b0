#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zs {

// The folder that holds the player's saved data (preferences, analytics log).
// Chosen in this order: the --data-dir value given on the command line, the
// environment variable ZOOSWAP_DATA_DIR, $XDG_DATA_HOME/zooswap (absolute
// XDG_DATA_HOME only), $HOME/.local/share/zooswap. The folder is created when
// missing. Returns nothing (after one log line) when no folder can be found or
// created; the caller then runs with an in-memory store.
std::optional<std::filesystem::path> resolveDataDir(std::optional<std::string> cliDir);

// The persistent key-value store of integers, floats and strings.
//
// Every key holds one typed value; reading it as another type gives the
// caller's default, and setting it with another type replaces it.
//
// File: <data folder>/prefs.json, one JSON object with up to three sections,
// each mapping keys to values of its type:
//   {"int": {"LastLevel": 3}, "float": {"LASTPOS": -2.5}, "string": {"DATA": "..."}}
// Missing sections are empty. Integers are 32-bit.
//
// Writes are coalesced: setters only mark the store dirty and flushIfDirty()
// (called at most once a frame, at pause and at quit) writes the whole file.
// A write goes to prefs.json.tmp in the same folder, is flushed and synced,
// then renamed over prefs.json and the folder is synced, so a crash at any
// moment leaves either the old or the new file complete.
//
// A file that cannot be read as this format is never overwritten: it is moved
// aside to prefs.json.corrupt-<unix time>, the store starts empty and one log
// line names the moved file.
class PreferenceStore {
public:
    // In-memory store: nothing is read or written.
    PreferenceStore() = default;
    // Store backed by <dataDir>/prefs.json, loaded now.
    explicit PreferenceStore(const std::filesystem::path& dataDir);
    ~PreferenceStore();  // writes pending changes

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void setInt(std::string_view key, int value);
    int getInt(std::string_view key, int defaultValue = 0) const;
    // Non-finite values cannot be saved: they are refused with a log line.
    void setFloat(std::string_view key, float value);
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    void setString(std::string_view key, std::string_view value);
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    bool isDirty() const { return dirty_; }
    bool isPersistent() const { return file_.has_value(); }
    const std::optional<std::filesystem::path>& file() const { return file_; }

    // Writes the file when something changed since the last write. Returns
    // false only when a write was needed and failed (the store stays dirty
    // and the next call tries again).
    bool flushIfDirty();

    // Process-wide store used by game code. Defaults to an in-memory store;
    // the application installs the file-backed one at start-up. The store is
    // not owned: it must outlive its use (pass nullptr to restore the default).
    static PreferenceStore& current();
    static void setCurrent(PreferenceStore* store);

private:
    using Value = std::variant<int, float, std::string>;

    void load();
    bool write();
    void markDirty() { dirty_ = true; }
    template <typename T>
    const T* find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
    std::optional<std::filesystem::path> file_;
    bool dirty_ = false;
    bool lastWriteFailed_ = false;

    static PreferenceStore* current_;
};

}  // namespace zs

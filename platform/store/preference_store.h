#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zs {

// The folder that holds the player's saved data (preferences, analytics log).
// Chosen in this order: the --data-dir value given on the command line, the
// environment variable ZOOSWAP_DATA_DIR, $XDG_DATA_HOME/zooswap (absolute
// XDG_DATA_HOME only), $HOME/.local/share/zooswap. The folder is created when
// missing. Returns nothing (after one log line) when no folder can be found or
// created; the caller then runs with an in-memory store.
std::optional<std::filesystem::path> resolveDataDir(std::optional<std::string> cliDir);

// What the game can tell the player about saving. All clear while saving
// works (and in an in-memory store).
struct SaveStatus {
    // Another running copy of the game owns the data folder: this copy shows
    // the saved progress but never writes it.
    bool blockedByOtherCopy = false;
    // Some saved data could not be read: what was readable was kept and the
    // file was moved aside to keptCopy (empty when it could not be moved).
    // Stays set until acknowledgeUnreadableData().
    bool someDataUnreadable = false;
    // Progress can't be saved: the last save failed (full disk, read-only
    // folder, no permission) and is being retried, or the save file could
    // not be read and is left alone for this session. Cleared by a save that
    // works.
    bool cannotSave = false;
    std::filesystem::path folder;    // the data folder
    std::filesystem::path keptCopy;  // where an unreadable file was moved
    std::string reason;              // why saving fails, for the log and a notice
};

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
// One copy of the game owns the folder: the store holds an advisory lock
// (flock) on <data folder>/prefs.lock for its whole life. A store that finds
// the lock taken reads the saved values but never writes, moves or deletes
// anything (SaveStatus::blockedByOtherCopy).
//
// Writes are coalesced: setters only mark the store dirty and flushIfDirty()
// (called at most once a frame) or flushNow() (at pause and at quit) writes
// the whole file. A write goes to a temporary file unique to the writer
// (prefs.json.tmp-<pid>-<n>) in the same folder, is flushed and synced, then
// renamed over prefs.json and the folder is synced, so a crash at any moment
// leaves either the old or the new file complete. A failed write leaves the
// old file as it was; flushIfDirty() then waits before trying again, twice as
// long after each failure (0.25 s up to 4 s), and SaveStatus::cannotSave
// names the folder until a save works.
//
// Loading never loses more than it must:
// - a read that fails (an I/O error, say) is tried a few times; a file that
//   still cannot be read is left alone and this session does not save;
// - a file that is not a regular file (a FIFO, a folder) or is over 4 MiB is
//   not read: it is moved aside, untouched, to prefs.json.refused-<unix time>;
// - a file with bad entries (a wrong type, an int out of range, an unknown
//   section), invalid UTF-8 or broken JSON (truncated, say) gives up only
//   what cannot be read: every well-formed entry before the damage is kept,
//   invalid UTF-8 bytes become U+FFFD, and the file is moved aside to
//   prefs.json.corrupt-<unix time> (the kept entries are saved anew);
// each with one log line and SaveStatus::someDataUnreadable.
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

    // Every key and its value, as the file holds them:
    // {"int": {...}, "float": {...}, "string": {...}}. A recording keeps this
    // to start its replay from the same saved data.
    nlohmann::json content() const;
    // Replaces every value with those of a content() object. Anything else
    // (a wrong section or type, an int out of range, a float that is not
    // finite) leaves the store as it was and returns false with the reason.
    bool setContent(const nlohmann::json& content, std::string* fault = nullptr);

    bool isDirty() const { return dirty_; }
    // True when changes go to the file (not in memory only, not blocked by
    // another copy, not held back because the file could not be read).
    bool isPersistent() const { return file_.has_value() && mode_ == Mode::Saving; }
    const std::optional<std::filesystem::path>& file() const { return file_; }

    // Writes the file when something changed since the last write, unless
    // the last write failed too recently (see the back-off above). Returns
    // false when a write was needed and did not happen (the store stays
    // dirty and a later call tries again).
    bool flushIfDirty();
    // The same without waiting for the back-off: for pause and quit.
    bool flushNow();

    // --- what the game shows the player ---
    const SaveStatus& saveStatus() const { return status_; }
    bool saveBlockedByOtherCopy() const { return status_.blockedByOtherCopy; }
    // The notice about unreadable data was shown: clears someDataUnreadable.
    void acknowledgeUnreadableData();
    // Called at once with the current status, then after every change.
    // Returns an id for removeStatusListener; a listener must be removed
    // before what it captures is destroyed.
    using StatusListener = std::function<void(const SaveStatus&)>;
    int addStatusListener(StatusListener listener);
    void removeStatusListener(int id);

    // Process-wide store used by game code. Defaults to an in-memory store;
    // the application installs the file-backed one at start-up. The store is
    // not owned: it must outlive its use (pass nullptr to restore the default).
    static PreferenceStore& current();
    static void setCurrent(PreferenceStore* store);

    // Seams for tests: faults injected into the file operations, and the
    // clock of the back-off. Process-wide; pass nullptr to remove.
    enum class FileOp { Open, Read, Create, Write, Sync, Rename };
    struct TestHooks {
        // Called before each operation on prefs.json or its temporary file;
        // a non-zero errno value makes the operation fail with it.
        std::function<int(FileOp op, const std::filesystem::path& path)> fault;
        // Seconds on a steady clock.
        std::function<double()> now;
    };
    static void setTestHooks(const TestHooks* hooks);

private:
    using Value = std::variant<int, float, std::string>;
    // Saving: the normal case. Blocked: another copy owns the folder.
    // HeldBack: the file could not be read or moved aside and must not be
    // overwritten.
    enum class Mode { Saving, Blocked, HeldBack };

    void lockFolder(const std::filesystem::path& dataDir);
    void load();
    bool flush(bool ignoreBackOff);
    bool write();
    void holdBack(const std::string& reason);
    void statusChanged();
    void markDirty() { dirty_ = true; }
    template <typename T>
    const T* find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
    std::optional<std::filesystem::path> file_;
    Mode mode_ = Mode::Saving;
    int lockFd_ = -1;
    bool dirty_ = false;
    int failedWrites_ = 0;
    double nextTry_ = 0;
    SaveStatus status_;
    std::vector<std::pair<int, StatusListener>> listeners_;
    int nextListenerId_ = 1;

    static PreferenceStore* current_;
};

}  // namespace zs

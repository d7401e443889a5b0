#include "platform/store/preference_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace zs {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFileName = "prefs.json";
constexpr const char* kLockName = "prefs.lock";
constexpr const char* kTempMark = ".tmp";
// A save is a few kilobytes; anything this large is not one of ours.
constexpr size_t kMaxFileSize = 4u << 20;
constexpr int kReadTries = 4;
constexpr double kFirstRetryDelay = 0.25, kMaxRetryDelay = 4.0;

const PreferenceStore::TestHooks* testHooks = nullptr;

// The injected fault for this operation, or 0.
int injectedFault(PreferenceStore::FileOp op, const fs::path& path) {
    return testHooks && testHooks->fault ? testHooks->fault(op, path) : 0;
}

double steadySeconds() {
    if (testHooks && testHooks->now) return testHooks->now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::optional<std::string> envValue(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return std::nullopt;
    return std::string(v);
}

// Writes all of data to fd, retrying on interruption and short writes.
bool writeAll(int fd, const std::string& data, const fs::path& path) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        if (int e = injectedFault(PreferenceStore::FileOp::Write, path)) {
            errno = e;
            return false;
        }
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A free name next to the file for moving it aside: <file>.<why>-<unix time>.
fs::path asideName(const fs::path& file, const char* why) {
    std::string base = file.string() + "." + why + "-" + std::to_string(std::time(nullptr));
    fs::path candidate = base;
    std::error_code ec;
    for (int i = 2; fs::exists(candidate, ec); ++i) candidate = base + "-" + std::to_string(i);
    return candidate;
}

enum class ReadResult { Missing, Read, NotRegular, TooLarge, Failed };

// One attempt at reading the file without ever blocking: the type is checked
// before opening, and the open itself does not wait (a FIFO would).
ReadResult readOnce(const fs::path& file, std::string& text, int& err) {
    text.clear();
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0) {
        err = errno;
        return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    // A link is followed (and checked again once open); anything else must
    // be a regular file: opening a device or a FIFO could block or act.
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return ReadResult::NotRegular;
    if ((err = injectedFault(PreferenceStore::FileOp::Open, file))) return ReadResult::Failed;
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    ReadResult result = ReadResult::Read;
    if (::fstat(fd, &st) != 0) {
        err = errno;
        result = ReadResult::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        result = ReadResult::NotRegular;
    } else if (static_cast<uint64_t>(st.st_size) > kMaxFileSize) {
        result = ReadResult::TooLarge;
    } else {
        char buffer[16384];
        for (;;) {
            if ((err = injectedFault(PreferenceStore::FileOp::Read, file))) {
                result = ReadResult::Failed;
                break;
            }
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                err = errno;
                result = ReadResult::Failed;
                break;
            }
            if (n == 0) break;
            text.append(buffer, static_cast<size_t>(n));
            if (text.size() > kMaxFileSize) {  // it grew while we read
                result = ReadResult::TooLarge;
                break;
            }
        }
    }
    ::close(fd);
    if (result != ReadResult::Read) text.clear();
    return result;
}

// Reads the file, trying again after a failed read: a passing I/O error is
// not a damaged file.
ReadResult readFile(const fs::path& file, std::string& text, int& err) {
    ReadResult result = ReadResult::Failed;
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        result = readOnce(file, text, err);
        if (result != ReadResult::Failed) break;
    }
    return result;
}

using ValueMap = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

// What a load made of the file's text.
struct Salvage {
    size_t kept = 0;           // entries read
    size_t dropped = 0;        // entries (or sections) that could not be read
    bool wellFormed = true;    // the text parsed as JSON to its end
    bool invalidUtf8 = false;  // bytes were replaced before parsing
    bool damaged() const { return dropped > 0 || !wellFormed || invalidUtf8; }
};

// Reads the sections entry by entry as the parser goes, so that one bad
// entry costs only itself and broken JSON costs only what follows the break.
// An entry counts once the parser has seen what ends it (a comma or a
// closing brace), so that a number cut short by a truncated file is not
// taken for a smaller one.
class SalvagingReader : public nlohmann::json_sax<json> {
public:
    SalvagingReader(const std::string& text, ValueMap& out, Salvage& result)
        : text_(text), out_(out), result_(result) {}

    bool null() override { return scalar(std::monostate{}); }
    bool boolean(bool) override { return scalar(std::monostate{}); }
    bool number_integer(number_integer_t v) override { return scalar(std::int64_t(v)); }
    bool number_unsigned(number_unsigned_t v) override { return scalar(std::uint64_t(v)); }
    bool number_float(number_float_t v, const string_t&) override { return scalar(double(v)); }
    bool string(string_t& v) override { return scalar(std::move(v)); }
    bool binary(binary_t&) override { return scalar(std::monostate{}); }

    bool start_object(std::size_t) override {
        if (depth_ == 1) {
            section_ = sectionNamed(sectionName_);
            if (section_ == Section::Unknown) ++result_.dropped;
        } else if (depth_ == 2) {
            dropEntry();  // an object where a value belongs
        }
        ++depth_;
        return true;
    }
    bool end_object() override {
        commit();
        --depth_;
        if (depth_ == 1) section_ = Section::None;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return topNotAnObject();
        if (depth_ == 1) ++result_.dropped;  // a section that is not an object
        if (depth_ == 2) dropEntry();
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool key(string_t& k) override {
        commit();
        if (depth_ == 1) sectionName_ = k;
        if (depth_ == 2) key_ = k;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        // The last value had no delimiter after it. A string is whole (its
        // closing quote was read); a number counts only when the file ends
        // right after its comma, else it may have been cut short.
        if (pending_ && (std::holds_alternative<std::string>(pending_->second) ||
                         (position >= text_.size() && endsWithComma())))
            commit();
        pending_.reset();
        result_.wellFormed = false;
        return false;
    }

private:
    enum class Section { None, Int, Float, String, Unknown };
    using Scalar = std::variant<std::monostate, std::int64_t, std::uint64_t, double, std::string>;

    static Section sectionNamed(const std::string& name) {
        if (name == "int") return Section::Int;
        if (name == "float") return Section::Float;
        if (name == "string") return Section::String;
        return Section::Unknown;
    }

    bool topNotAnObject() {
        result_.wellFormed = false;
        return false;
    }

    // Entries of an unknown section were counted with the section, and an
    // array in place of a section was counted as one.
    bool inKnownSection() const {
        return section_ != Section::None && section_ != Section::Unknown;
    }

    void dropEntry() {
        if (inKnownSection()) ++result_.dropped;
    }

    bool scalar(Scalar v) {
        if (depth_ == 0) return topNotAnObject();
        if (depth_ == 1) ++result_.dropped;  // a section that is not an object
        if (depth_ != 2 || !inKnownSection()) return true;
        if (auto value = typed(v))
            pending_.emplace(key_, std::move(*value));
        else
            ++result_.dropped;
        return true;
    }

    // The value as the section's type, or nothing when it is not one.
    std::optional<std::variant<int, float, std::string>> typed(Scalar& v) const {
        switch (section_) {
            case Section::Int:
                if (auto* i = std::get_if<std::int64_t>(&v))
                    if (*i >= INT32_MIN && *i <= INT32_MAX) return static_cast<int>(*i);
                if (auto* u = std::get_if<std::uint64_t>(&v))
                    if (*u <= INT32_MAX) return static_cast<int>(*u);
                return std::nullopt;
            case Section::Float: {
                double d;
                if (auto* i = std::get_if<std::int64_t>(&v))
                    d = double(*i);
                else if (auto* u = std::get_if<std::uint64_t>(&v))
                    d = double(*u);
                else if (auto* f = std::get_if<double>(&v))
                    d = *f;
                else
                    return std::nullopt;
                if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return std::nullopt;
                return static_cast<float>(d);
            }
            case Section::String:
                if (auto* s = std::get_if<std::string>(&v)) return std::move(*s);
                return std::nullopt;
            default:
                return std::nullopt;
        }
    }

    // Takes the last value once it is known to be complete. A key seen
    // twice keeps its first value.
    void commit() {
        if (!pending_) return;
        if (out_.contains(pending_->first)) {
            ++result_.dropped;
        } else {
            out_.emplace(std::move(pending_->first), std::move(pending_->second));
            ++result_.kept;
        }
        pending_.reset();
    }

    bool endsWithComma() const {
        size_t last = text_.find_last_not_of(" \t\r\n");
        return last != std::string::npos && text_[last] == ',';
    }

    const std::string& text_;
    ValueMap& out_;
    Salvage& result_;
    int depth_ = 0;
    Section section_ = Section::None;
    std::string sectionName_, key_;
    std::optional<std::pair<std::string, std::variant<int, float, std::string>>> pending_;
};

Salvage salvage(const std::string& raw, ValueMap& out) {
    Salvage result;
    std::string text = toValidUtf8(raw);
    result.invalidUtf8 = text.size() != raw.size() || text != raw;
    SalvagingReader reader(text, out, result);
    json::sax_parse(text, &reader, json::input_format_t::json, /*strict=*/true);
    return result;
}

std::string entries(size_t n) {
    return std::to_string(n) + (n == 1 ? " entry" : " entries");
}

// Removes temporary files that a writer killed mid-save left behind; only
// the folder's owner does this, so none of them is in use.
void removeStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + kTempMark;
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

std::atomic<unsigned> tempCounter{0};

}  // namespace

std::optional<fs::path> resolveDataDir(std::optional<std::string> cliDir) {
    fs::path dir;
    if (cliDir && !cliDir->empty()) {
        dir = *cliDir;
    } else if (auto env = envValue("ZOOSWAP_DATA_DIR")) {
        dir = *env;
    } else if (auto xdg = envValue("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        dir = fs::path(*xdg) / "zooswap";
    } else if (auto home = envValue("HOME")) {
        dir = fs::path(*home) / ".local" / "share" / "zooswap";
    } else {
        Log::info(
            "Data folder: no --data-dir, ZOOSWAP_DATA_DIR, XDG_DATA_HOME or HOME; "
            "progress will not be saved");
        return std::nullopt;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        Log::info("Data folder " + dir.string() + " cannot be created; progress will not be saved");
        return std::nullopt;
    }
    return dir;
}

PreferenceStore::PreferenceStore(const fs::path& dataDir) : file_(dataDir / kFileName) {
    status_.folder = dataDir;
    lockFolder(dataDir);
    load();
}

PreferenceStore::~PreferenceStore() {
    if (current_ == this) current_ = nullptr;
    flushNow();
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the folder
}

void PreferenceStore::lockFolder(const fs::path& dataDir) {
    const fs::path lockFile = dataDir / kLockName;
    lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) {
        // Most likely a read-only folder: saving will fail and say so.
        return;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return;
    int err = errno;
    ::close(lockFd_);
    lockFd_ = -1;
    if (err == EWOULDBLOCK) {
        mode_ = Mode::Blocked;
        status_.blockedByOtherCopy = true;
        Log::info("Preferences: another running copy of the game is using " + dataDir.string() +
                  "; this copy shows the saved progress but will not save");
        return;
    }
    Log::info("Preferences: cannot lock " + lockFile.string() + " (" + std::strerror(err) +
              "); saving without protection from a second running copy");
}
template <typename T>
const T* PreferenceStore::find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

void PreferenceStore::setInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), Value(value));
    markDirty();
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    const int* v = find<int>(key);
    return v ? *v : defaultValue;
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::info("Preferences: refused non-finite float for key " + std::string(key));
        return;
    }
    values_.insert_or_assign(std::string(key), Value(value));
    markDirty();
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const float* v = find<float>(key);
    return v ? *v : defaultValue;
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
    markDirty();
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return values_.contains(key);
}

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    markDirty();
}

void PreferenceStore::deleteAll() {
    values_.clear();
    markDirty();
}

bool PreferenceStore::flushIfDirty() {
    return flush(false);
}

bool PreferenceStore::flushNow() {
    return flush(true);
}

bool PreferenceStore::flush(bool ignoreBackOff) {
    if (!dirty_) return true;
    if (!isPersistent()) {
        dirty_ = false;
        return true;
    }
    if (!ignoreBackOff && failedWrites_ > 0 && steadySeconds() < nextTry_) return false;
    if (!write()) return false;
    dirty_ = false;
    return true;
}

void PreferenceStore::holdBack(const std::string& reason) {
    mode_ = Mode::HeldBack;
    status_.cannotSave = true;
    status_.reason = reason;
}

void PreferenceStore::load() {
    const fs::path& file = *file_;
    const bool owner = mode_ == Mode::Saving;
    if (owner) removeStaleTemporaries(file);

    std::string text;
    int err = 0;
    ReadResult read = readFile(file, text, err);
    if (read == ReadResult::Missing) return;  // first run
    if (read == ReadResult::Failed) {
        // Not a damaged file: leave it exactly as it is and do not write over
        // it; the next start reads it again.
        if (!owner) return;
        holdBack(std::string("cannot read ") + file.string() + ": " + std::strerror(err));
        Log::info("Preferences: cannot read " + file.string() + " (" + std::strerror(err) +
                  ") after " + std::to_string(kReadTries) +
                  " tries; starting from defaults and leaving the file alone, changes will "
                  "not be saved");
        return;
    }

    std::string problem;
    const char* why = "corrupt";
    Salvage result;
    if (read == ReadResult::NotRegular) {
        problem = "is not a regular file";
        why = "refused";
    } else if (read == ReadResult::TooLarge) {
        problem = "is larger than " + std::to_string(kMaxFileSize >> 20) + " MiB";
        why = "refused";
    } else {
        result = salvage(text, values_);
        if (!result.damaged()) return;
        problem = "is damaged (" + entries(result.kept) + " read" + ", " +
                  std::to_string(result.dropped) + " unreadable" +
                  (result.wellFormed ? "" : ", the JSON breaks off") +
                  (result.invalidUtf8 ? ", invalid UTF-8 replaced" : "") + ")";
    }
    // A copy that does not own the folder leaves the file to the owner.
    if (!owner) return;

    status_.someDataUnreadable = true;
    std::error_code ec;
    fs::path aside = asideName(file, why);
    if (int e = injectedFault(FileOp::Rename, file)) ec.assign(e, std::generic_category());
    if (!ec) fs::rename(file, aside, ec);
    if (ec) {
        // Never overwrite a file we could neither read fully nor move.
        holdBack("cannot move " + file.string() + " aside: " + ec.message());
        Log::info("Preferences: " + file.string() + " " + problem + " and cannot be moved aside (" +
                  ec.message() + "); keeping what could be read, changes will not be saved");
        return;
    }
    status_.keptCopy = aside;
    // What was read is saved anew, so the next start does not lose it too.
    if (!values_.empty()) markDirty();
    Log::info("Preferences: " + file.string() + " " + problem + "; moved to " + aside.string() +
              (values_.empty() ? " and starting from defaults" : " and keeping what was read"));
}

json PreferenceStore::content() const {
    json ints = json::object(), floats = json::object(), strings = json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            ints[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            floats[key] = *f;
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    return {{"int", ints}, {"float", floats}, {"string", strings}};
}

bool PreferenceStore::setContent(const json& content, std::string* fault) {
    auto refuse = [&](const std::string& why) {
        if (fault) *fault = why;
        return false;
    };
    if (!content.is_object()) return refuse("the saved data is not an object");
    std::map<std::string, Value, std::less<>> values;
    for (auto section = content.begin(); section != content.end(); ++section) {
        const std::string& name = section.key();
        if (name != "int" && name != "float" && name != "string")
            return refuse("unknown section \"" + name + "\"");
        if (!section.value().is_object())
            return refuse("section \"" + name + "\" is not an object");
        for (auto e = section.value().begin(); e != section.value().end(); ++e) {
            const json& v = e.value();
            if (name == "int") {
                bool fits = v.is_number_unsigned()
                                ? v.get<uint64_t>() <= uint64_t(INT32_MAX)
                                : v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
                                      v.get<int64_t>() <= INT32_MAX;
                if (!fits) return refuse("int \"" + e.key() + "\" is not a 32-bit whole number");
                values.insert_or_assign(e.key(), Value(v.get<int>()));
            } else if (name == "float") {
                if (!v.is_number() || !std::isfinite(v.get<double>()) ||
                    std::abs(v.get<double>()) > FLT_MAX)
                    return refuse("float \"" + e.key() + "\" is not a finite number");
                values.insert_or_assign(e.key(), Value(v.get<float>()));
            } else {
                if (!v.is_string()) return refuse("string \"" + e.key() + "\" is not a text");
                values.insert_or_assign(e.key(), Value(v.get<std::string>()));
            }
        }
    }
    values_ = std::move(values);
    markDirty();
    return true;
}

bool PreferenceStore::write() {
    json doc = content();
    // Invalid UTF-8 in a key or string is replaced rather than failing the save.
    std::string text = doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";

    const fs::path& file = *file_;
    // Unique to this writer, so that two writers never share a temporary file.
    fs::path tmp = file.string() + kTempMark + "-" + std::to_string(::getpid()) + "-" +
                   std::to_string(tempCounter++);
    const char* failed = nullptr;
    int err = 0;
    auto fail = [&](const char* step) {
        if (!failed) failed = step, err = errno;
    };
    auto injected = [&](FileOp op) {
        int e = injectedFault(op, tmp);
        if (e) errno = e;
        return e != 0;
    };
    int fd = injected(FileOp::Create)
                 ? -1
                 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("create");
    } else {
        if (!writeAll(fd, text, tmp)) fail("write");
        if (!failed && (injected(FileOp::Sync) || ::fsync(fd) != 0)) fail("sync");
        if (::close(fd) != 0) fail("close");
        if (!failed && (injected(FileOp::Rename) || ::rename(tmp.c_str(), file.c_str()) != 0))
            fail("rename");
    }
    if (failed) {
        ::unlink(tmp.c_str());
        const std::string reason = std::string(failed) + ": " + std::strerror(err);
        if (failedWrites_ == 0) {
            Log::info("Preferences: cannot save progress in " + file.parent_path().string() + " (" +
                      reason + "); the last saved file is kept and saving is retried");
        }
        ++failedWrites_;
        // Wait longer after each failure instead of trying every frame.
        double delay = kFirstRetryDelay * std::pow(2.0, std::min(failedWrites_ - 1, 16));
        nextTry_ = steadySeconds() + std::min(delay, kMaxRetryDelay);
        if (!status_.cannotSave || status_.reason != reason) {
            status_.cannotSave = true;
            status_.reason = reason;
            statusChanged();
        }
        return false;
    }
    // The rename is durable only once the folder entry is on disk.
    syncFolder(file.parent_path());
    if (failedWrites_ > 0) {
        Log::info("Preferences: saving in " + file.parent_path().string() + " works again");
        failedWrites_ = 0;
        status_.cannotSave = false;
        status_.reason.clear();
        statusChanged();
    }
    return true;
}

void PreferenceStore::acknowledgeUnreadableData() {
    if (!status_.someDataUnreadable) return;
    status_.someDataUnreadable = false;
    statusChanged();
}

int PreferenceStore::addStatusListener(StatusListener listener) {
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    listeners_.back().second(status_);
    return id;
}

void PreferenceStore::removeStatusListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void PreferenceStore::statusChanged() {
    // A copy, so that a listener may remove itself.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) listener(status_);
}

PreferenceStore* PreferenceStore::current_ = nullptr;

PreferenceStore& PreferenceStore::current() {
    static PreferenceStore fallback;
    return current_ ? *current_ : fallback;
}

void PreferenceStore::setCurrent(PreferenceStore* store) {
    current_ = store;
}

void PreferenceStore::setTestHooks(const TestHooks* hooks) {
    testHooks = hooks;
}

}  // namespace zs

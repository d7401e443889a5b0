#include "platform/store/preference_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"

namespace zs {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFileName = "prefs.json";

std::optional<std::string> envValue(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return std::nullopt;
    return std::string(v);
}

// Writes all of data to fd, retrying on interruption and short writes.
bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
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

// A free name next to the file for moving a damaged copy aside.
fs::path corruptName(const fs::path& file) {
    std::string base = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    fs::path candidate = base;
    std::error_code ec;
    for (int i = 2; fs::exists(candidate, ec); ++i) candidate = base + "-" + std::to_string(i);
    return candidate;
}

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
    load();
}

PreferenceStore::~PreferenceStore() {
    if (current_ == this) current_ = nullptr;
    flushIfDirty();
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
    if (!dirty_) return true;
    if (!file_) {
        dirty_ = false;
        return true;
    }
    if (!write()) return false;
    dirty_ = false;
    return true;
}

namespace {

// Reads the three sections into out; false when anything is not as written
// by this store.
bool parseStore(const std::string& text,
                std::map<std::string, std::variant<int, float, std::string>, std::less<>>& out) {
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    for (auto& [section, entries] : doc.items()) {
        if (!entries.is_object()) return false;
        for (auto& [key, v] : entries.items()) {
            if (out.contains(key)) return false;
            if (section == "int") {
                if (!v.is_number_integer()) return false;
                auto n = v.get<std::int64_t>();
                if (v.is_number_unsigned() && v.get<std::uint64_t>() > INT32_MAX) return false;
                if (n < INT32_MIN || n > INT32_MAX) return false;
                out.emplace(key, static_cast<int>(n));
            } else if (section == "float") {
                if (!v.is_number()) return false;
                float f = static_cast<float>(v.get<double>());
                if (!std::isfinite(f)) return false;
                out.emplace(key, f);
            } else if (section == "string") {
                if (!v.is_string()) return false;
                out.emplace(key, v.get<std::string>());
            } else {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void PreferenceStore::load() {
    const fs::path& file = *file_;
    std::error_code ec;
    if (!fs::exists(file, ec) && !ec) return;  // first run

    bool ok = false;
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            ok = !in.bad() && parseStore(text.str(), values_);
        }
    }
    if (ok) return;

    values_.clear();
    fs::path aside = corruptName(file);
    fs::rename(file, aside, ec);
    if (ec) {
        // Never overwrite a file we could neither read nor move: run unsaved.
        Log::info("Preferences: " + file.string() + " is unreadable and cannot be moved aside (" +
                  ec.message() + "); starting empty, changes will not be saved");
        file_.reset();
        return;
    }
    Log::info("Preferences: " + file.string() + " is unreadable; moved to " + aside.string() +
              " and starting empty");
}

bool PreferenceStore::write() {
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
    json doc = {{"int", ints}, {"float", floats}, {"string", strings}};
    // Invalid UTF-8 in a key or string is replaced rather than failing the save.
    std::string text = doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";

    const fs::path& file = *file_;
    fs::path tmp = file.string() + ".tmp";
    const char* failed = nullptr;
    int err = 0;
    auto fail = [&](const char* step) {
        if (!failed) failed = step, err = errno;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("create");
    } else {
        if (!writeAll(fd, text)) fail("write");
        if (!failed && ::fsync(fd) != 0) fail("sync");
        if (::close(fd) != 0) fail("close");
        if (!failed && ::rename(tmp.c_str(), file.c_str()) != 0) fail("rename");
    }
    if (failed) {
        ::unlink(tmp.c_str());
        if (!lastWriteFailed_) {
            Log::info("Preferences: cannot save " + file.string() + " (" + failed + ": " +
                      std::strerror(err) + ")");
        }
        lastWriteFailed_ = true;
        return false;
    }
    // The rename is durable only once the folder entry is on disk.
    syncFolder(file.parent_path());
    lastWriteFailed_ = false;
    return true;
}

PreferenceStore* PreferenceStore::current_ = nullptr;

PreferenceStore& PreferenceStore::current() {
    static PreferenceStore fallback;
    return current_ ? *current_ : fallback;
}

void PreferenceStore::setCurrent(PreferenceStore* store) {
    current_ = store;
}

}  // namespace zs

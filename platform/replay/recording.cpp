/*
 * Writes a play session as lines of JSON text and reads such text back to drive the game again.
 * The first line is a header, then come event arrays ordered by frame, then at most one closing
 * object, an end or an abort. Going out, InputCapture turns a frame's input into events for
 * RecordingWriter, which must be opened first and finished or closed last. Coming in, readLines
 * checks the text line by line and InputPlayback hands its events to Input, Application and the
 * runtime. The writer shares its descriptor and paths with the fatal signal handlers through one
 * global, so that a crash can still close the file with an abort line.
 */
#include "platform/replay/recording.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/engine/runtime.h"
#include "platform/services/application.h"

// Present when the program is built with a sanitizer: its report calls this
// before the process exits.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace zs {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Files larger than this are no recording of ours (a day of play is far less).
constexpr std::uintmax_t kMaxFileSize = 256u << 20;
// Pointer positions beyond this many design pixels are damage, not play.
constexpr double kMaxCoordinate = 1e6;

// Indexed by the numeric value of Key, so the order must follow that enum. These words are what
// the file stores: changing one makes keyNamed refuse recordings that hold the old word.
constexpr const char* kKeyNames[kKeyCount] = {"Left",  "Right", "Up",       "Down", "Enter",
                                              "Space", "Tab",   "Previous", "Back"};

// The words must stay equal to those readEvent compares with, or the writer's own files would be
// refused.
const char* kindName(RecordedEvent::Kind kind) {
    switch (kind) {
        case RecordedEvent::Kind::Move:
            return "move";
        case RecordedEvent::Kind::Down:
            return "down";
        case RecordedEvent::Kind::Up:
            return "up";
        case RecordedEvent::Kind::Key:
            return "key";
        case RecordedEvent::Kind::Focus:
            return "focus";
        case RecordedEvent::Kind::Pause:
            return "pause";
        case RecordedEvent::Kind::Quit:
            return "quit";
    }
    return "?";
}

// ---- what a fatal signal needs, kept where a signal handler can reach it ----

struct CrashState {
    // Descriptor of the recording in progress, -1 when there is none. Whoever swaps it for -1 owns
    // the right to write the abort line.
    std::atomic<int> fd{-1};
    // The count the abort line reports, as last given to setFrames; open puts it back to 0.
    std::atomic<uint64_t> frames{0};
    // Fixed arrays, since a signal handler must not allocate or touch a std::string.
    char path[PATH_MAX] = {};
    char crashPath[PATH_MAX] = {};  // empty: the file stays where it is
    // Indexed by signal number; filled for the signals in kFatalSignals.
    struct sigaction previous[NSIG] = {};
    bool installed = false;
};
// A signal handler receives no context pointer, so its state has to be global. It describes the
// recording opened last.
CrashState crash;

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Only async-signal-safe calls from here to onFatalSignal.
size_t append(char* buf, size_t at, size_t size, const char* text) {
    while (*text && at + 1 < size) buf[at++] = *text++;
    // The loop stops one place short of size, so the terminator fits and longer text is cut. Needs
    // at < size on entry.
    buf[at] = '\0';
    // The index of the terminator, where the next append continues by overwriting it.
    return at;
}

// Formats by hand because printf is not async-signal-safe. Digits come out lowest first and are
// copied back in reverse: 42 is stored as '2', '4' and written as "42".
size_t appendNumber(char* buf, size_t at, size_t size, uint64_t n) {
    // The largest 64-bit number has 20 digits.
    char digits[24];
    int k = 0;
    // A do loop, so that 0 still yields one digit.
    do {
        digits[k++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (k > 0 && at + 1 < size) buf[at++] = digits[--k];
    buf[at] = '\0';
    return at;
}

// write may take fewer bytes than asked, so the rest is offered again. An error or a zero return
// ends the attempt silently; a handler could do nothing more about it.
void writeText(int fd, const char* text, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, text, size);
        if (n <= 0) return;
        text += n;
        size -= size_t(n);
    }
}

// Builds the abort line that readLines accepts as a closing line, closes the file, then tells the
// user on stderr where it is.
void recordAbort(const char* cause) {
    // Taken in one atomic step: a sanitizer report followed by SIGABRT comes here twice, and the
    // second call finds -1 and leaves.
    int fd = crash.fd.exchange(-1);
    if (fd < 0) return;
    char line[256];
    size_t n = append(line, 0, sizeof line, "{\"abort\":{\"frames\":");
    n = appendNumber(line, n, sizeof line, crash.frames.load());
    // The cause is put into the JSON without escaping, so callers must pass text free of quotes,
    // backslashes and control characters.
    n = append(line, n, sizeof line, ",\"cause\":\"");
    n = append(line, n, sizeof line, cause);
    n = append(line, n, sizeof line, "\"}}\n");
    writeText(fd, line, n);
    ::close(fd);
    // The message names the crash path only if the rename succeeded; with no crash name, or after
    // a failed rename, the file is still at its first path.
    const char* where = crash.path;
    if (crash.crashPath[0] && ::rename(crash.path, crash.crashPath) == 0) where = crash.crashPath;
    // Room for the longest path plus the fixed words and the cause around it.
    char message[PATH_MAX + 160];
    n = append(message, 0, sizeof message, "zooswap: the game stopped (");
    n = append(message, n, sizeof message, cause);
    n = append(message, n, sizeof message, "); its recording is kept in ");
    n = append(message, n, sizeof message, where);
    n = append(message, n, sizeof message, "\n");
    writeText(STDERR_FILENO, message, n);
}

// Returns literals, so naming the signal needs no memory from the heap.
const char* signalCause(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "signal SIGSEGV";
        case SIGABRT:
            return "signal SIGABRT";
        case SIGBUS:
            return "signal SIGBUS";
        case SIGFPE:
            return "signal SIGFPE";
        case SIGILL:
            return "signal SIGILL";
        default:
            return "a fatal signal";
    }
}

void onFatalSignal(int sig) {
    recordAbort(signalCause(sig));
    // Whoever handled the signal before (the default, a sanitizer) has it now.
    sigaction(sig, &crash.previous[sig], nullptr);
    // The signal is blocked while its own handler runs, so this one stays pending and reaches the
    // restored handler once this function returns.
    raise(sig);
}

void onSanitizerDeath() {
    recordAbort("sanitizer report");
}

void installCrashHandlers() {
    // A second installation would save onFatalSignal as its own predecessor, and the handler would
    // then raise the signal to itself without end.
    if (crash.installed) return;
    crash.installed = true;
    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : kFatalSignals) sigaction(sig, &action, &crash.previous[sig]);
    // The weak symbol has a null address when no sanitizer is linked in.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onSanitizerDeath);
}

// A path that does not fit becomes empty instead of being cut, because a cut path could name
// another file. PATH_MAX - 1 characters still fit, with the terminator copied by the + 1.
void copyPath(char (&to)[PATH_MAX], const fs::path& from) {
    std::string s = from.string();
    if (s.size() >= PATH_MAX) s.clear();
    std::memcpy(to, s.c_str(), s.size() + 1);
}

// ---- reading ----

struct Damage {
    // Lets the caller tell a file of another format or game version from a broken one.
    RecordingFault fault;
    std::string message;
};

[[noreturn]] void damaged(size_t line, const std::string& why) {
    throw Damage{RecordingFault::Damaged, "line " + std::to_string(line) + ": " + why};
}

// The array and length tests come before the indexing, and the unsigned tests before the
// conversions. The upper bound keeps both values within int for readHeader.
bool isSize(const Json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_number_unsigned() &&
           v[1].is_number_unsigned() && v[0].get<uint64_t>() <= 100000 &&
           v[1].get<uint64_t>() <= 100000;
}

// Checks in a fixed order: what the file is, its format, the game version, then the fields. A file
// from another version is thus reported as such before a field it lacks can make it look damaged.
RecordingHeader readHeader(const Json& j) {
    if (!j.is_object() || j.value("recording", "") != "zooswap")
        throw Damage{RecordingFault::Damaged, "not a Zoo Swap recording"};
    // The version comes first: a later format may lay out the rest otherwise.
    const Json& format = j.contains("format") ? j["format"] : Json();
    // A missing format became a null value above and fails here too.
    if (!format.is_number_integer()) damaged(1, "the recording format is missing");
    if (format.get<int64_t>() != kRecordingFormat)
        throw Damage{RecordingFault::OtherVersion, "recorded in format " + format.dump() +
                                                       "; this game reads format " +
                                                       std::to_string(kRecordingFormat) + " only"};
    if (!j.contains("game_version") || !j["game_version"].is_string())
        damaged(1, "the game version is missing");
    std::string version = j["game_version"].get<std::string>();
    if (version != ZOOSWAP_VERSION)
        throw Damage{RecordingFault::OtherVersion,
                     "recorded by Zoo Swap " + version +
                         "; this is Zoo Swap " ZOOSWAP_VERSION
                         ", which may play it otherwise: it is not replayed"};
    RecordingHeader h;
    h.gameVersion = version;
    // Tests for the key first, because operator[] on a const JSON object must not be given an
    // absent key. Once field has passed, the plain j[...] reads after it rely on that.
    auto field = [&](const char* key) -> const Json& {
        if (!j.contains(key)) damaged(1, std::string("the header has no \"") + key + "\"");
        return j[key];
    };
    if (!field("seed").is_number_unsigned()) damaged(1, "the seed is not a whole number");
    h.seed = j["seed"].get<uint64_t>();
    if (!field("platform").is_string()) damaged(1, "the platform is not a name");
    h.platform = j["platform"].get<std::string>();
    if (!field("first_scene").is_string()) damaged(1, "the first scene is not a name");
    h.firstScene = j["first_scene"].get<std::string>();
    if (!field("prefs").is_object()) damaged(1, "the saved data is not an object");
    h.prefs = j["prefs"];
    if (!isSize(field("design"))) damaged(1, "the design size is not [width, height]");
    h.designWidth = j["design"][0].get<int>();
    h.designHeight = j["design"][1].get<int>();
    if (!isSize(field("window"))) damaged(1, "the window size is not [width, height]");
    h.windowWidth = j["window"][0].get<int>();
    h.windowHeight = j["window"][1].get<int>();
    // Optional: when absent or not a string, the header keeps its default.
    if (j.contains("started") && j["started"].is_string())
        h.started = j["started"].get<std::string>();
    return h;
}

// The limit applies to either sign and is itself allowed; it also keeps the narrowing to float in
// range.
float coordinate(size_t line, const Json& v) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) ||
        std::abs(v.get<double>()) > kMaxCoordinate)
        damaged(line, "a pointer position is not a number of design pixels");
    return v.get<float>();
}

// Expects an array, which readLines has checked. The result has the fields of its kind filled in
// and the others at their defaults.
RecordedEvent readEvent(size_t line, const Json& j) {
    if (j.size() < 2 || !j[0].is_number_unsigned() || !j[1].is_string())
        damaged(line, "an event is [frame, kind, ...]");
    RecordedEvent e;
    e.frame = j[0].get<uint64_t>();
    if (e.frame > kMaxRecordedFrames) damaged(line, "the frame is beyond a day of play");
    const std::string kind = j[1].get<std::string>();
    // Counts the values after the frame and the kind: a "move" takes 2, so its array has 4
    // elements. It must run before j[2] or j[3] is read.
    auto args = [&](size_t n) {
        if (j.size() != n + 2)
            damaged(line, "a \"" + kind + "\" event takes " + std::to_string(n) + " values");
    };
    if (kind == "move" || kind == "down" || kind == "up") {
        args(2);
        e.kind = kind == "move"   ? RecordedEvent::Kind::Move
                 : kind == "down" ? RecordedEvent::Kind::Down
                                  : RecordedEvent::Kind::Up;
        e.position = {coordinate(line, j[2]), coordinate(line, j[3])};
    } else if (kind == "key") {
        args(1);
        // A value that is not a string ends as nullopt as well, so both mistakes get the same
        // message.
        std::optional<Key> key =
            j[2].is_string() ? keyNamed(j[2].get<std::string>()) : std::nullopt;
        if (!key) damaged(line, "unknown key " + j[2].dump());
        e.kind = RecordedEvent::Kind::Key;
        e.key = *key;
    } else if (kind == "focus") {
        args(1);
        if (!j[2].is_boolean()) damaged(line, "focus is true or false");
        e.kind = RecordedEvent::Kind::Focus;
        e.on = j[2].get<bool>();
    } else if (kind == "pause") {
        // The second value, the local time, may be left out; add omits it when the clock is empty.
        if (j.size() != 3 && j.size() != 4) damaged(line, "a \"pause\" event takes 1 or 2 values");
        if (!j[2].is_boolean()) damaged(line, "pause is true or false");
        e.kind = RecordedEvent::Kind::Pause;
        e.on = j[2].get<bool>();
        if (j.size() == 4) {
            if (!j[3].is_string()) damaged(line, "the pause's local time is not a text");
            e.clock = j[3].get<std::string>();
        }
    } else if (kind == "quit") {
        args(0);
        e.kind = RecordedEvent::Kind::Quit;
    } else {
        damaged(line, "unknown event \"" + kind + "\"");
    }
    return e;
}

// Checks the form that stateHash produces, 16 lowercase hex digits; capitals are refused.
bool isHash(const Json& v) {
    if (!v.is_string() || v.get<std::string>().size() != 16) return false;
    for (char c : v.get<std::string>())
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Accepts one header, events whose frames never decrease, and at most one closing line. A
// recording that simply stops after a complete event line is accepted too, unless that event was a
// quit.
Recording readLines(std::string_view text) {
    if (text.empty()) throw Damage{RecordingFault::Damaged, "the file is empty"};
    Recording r;
    bool header = false, quit = false, closed = false;
    size_t line = 0;
    for (size_t at = 0; at < text.size();) {
        ++line;
        size_t eol = text.find('\n', at);
        // The writer ends each line with a newline, so a last line without one was not written
        // completely.
        if (eol == std::string_view::npos) {
            if (line == 1) {
                // A first line cut short may still tell what the file is.
                Json j = Json::parse(text.substr(at), nullptr, false);
                // Called for what it throws: a header from another version is reported as that,
                // and not as a truncated file.
                if (!j.is_discarded()) readHeader(j);
            }
            damaged(line, "the line is cut short: the file is truncated");
        }
        std::string_view body = text.substr(at, eol - at);
        at = eol + 1;
        // With false the parser reports bad text as a discarded value instead of throwing.
        Json j = Json::parse(body, nullptr, false);
        if (j.is_discarded()) {
            if (line == 1) throw Damage{RecordingFault::Damaged, "not a Zoo Swap recording"};
            damaged(line, "not JSON");
        }
        if (!header) {
            r.header = readHeader(j);
            header = true;
            continue;
        }
        if (closed) damaged(line, "more after the recording's last line");
        if (j.is_array()) {
            if (quit) damaged(line, "an event after the quit");
            RecordedEvent e = readEvent(line, j);
            // Equal frames are allowed, since a frame can hold several events.
            if (!r.events.empty() && e.frame < r.events.back().frame)
                damaged(line, "the events go back in time");
            // Once set it stays set, as any later event is refused above.
            quit = e.kind == RecordedEvent::Kind::Quit;
            r.events.push_back(std::move(e));
        } else if (j.is_object() && j.size() == 1 && j.contains("end")) {
            const Json& end = j["end"];
            if (!end.is_object() || !end.contains("frames") ||
                !end["frames"].is_number_unsigned() || !end.contains("hash") ||
                !isHash(end["hash"]) || !end.contains("state") || !end["state"].is_object())
                damaged(line, "the end is {frames, hash, state}");
            RecordingEnd e;
            e.frames = end["frames"].get<uint64_t>();
            e.hash = end["hash"].get<std::string>();
            // A quit seen means events is not empty, so back() may be called. A quit in frame 120
            // must be followed by an end with frames 120.
            if (!quit || r.events.back().frame != e.frames)
                damaged(line, "the end does not follow a quit at its frame");
            // Parsed a second time with ordered_json because plain Json sorts its keys, and the
            // hash is taken over text that depends on their order.
            e.state = nlohmann::ordered_json::parse(body)["end"]["state"];
            r.end = std::move(e);
            closed = true;
        } else if (j.is_object() && j.size() == 1 && j.contains("abort")) {
            const Json& abort = j["abort"];
            if (!abort.is_object() || !abort.contains("frames") ||
                !abort["frames"].is_number_unsigned() ||
                abort["frames"].get<uint64_t>() > kMaxRecordedFrames)
                damaged(line, "the abort is {frames, cause}");
            r.abortFrames = abort["frames"].get<uint64_t>();
            // An abort may share the last event's frame number: after an event in frame 50, 50 is
            // accepted and 49 is not.
            if (!r.events.empty() && *r.abortFrames < r.events.back().frame)
                damaged(line, "the abort comes before the last event");
            if (abort.contains("cause") && abort["cause"].is_string())
                r.abortCause = abort["cause"].get<std::string>();
            closed = true;
        } else {
            damaged(line, "neither an event nor the end");
        }
    }
    // Tests r.end and not closed, so an abort line after a quit does not count as its end.
    if (quit && !r.end) damaged(line + 1, "the quit has no end after it: the file is truncated");
    return r;
}

}  // namespace

// A closing line's count comes first. Without one the last event decides, and as frames count from
// 0 an event in frame 41 means 42 frames.
uint64_t Recording::frames() const {
    if (end) return end->frames;
    if (abortFrames) return *abortFrames;
    return events.empty() ? 0 : events.back().frame + 1;
}

// The border where exceptions become return values. The second catch covers values of an
// unexpected type that the JSON library itself rejects, such as a number where the header's
// "recording" name belongs.
RecordingRead parseRecording(std::string_view text) {
    try {
        return readLines(text);
    } catch (const Damage& d) {
        return RecordingError{d.fault, d.message};
    } catch (const nlohmann::json::exception& e) {
        return RecordingError{RecordingFault::Damaged, std::string("unreadable: ") + e.what()};
    }
}

RecordingRead readRecording(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return RecordingError{RecordingFault::Unreadable,
                              "cannot read " + file.string() + ": not a file"};
    // Asked before reading, so that a huge file is refused without being loaded into memory.
    std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxFileSize)
        return RecordingError{RecordingFault::Unreadable,
                              "cannot read " + file.string() + ": " +
                                  (ec ? ec.message() : std::string("too large for a recording"))};
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // This also catches a file that could not be opened, since that sets the stream's fail bit.
    if (!in && !in.eof())
        return RecordingError{RecordingFault::Unreadable, "cannot read " + file.string()};
    return parseRecording(text.str());
}

// 64-bit FNV-1a: each byte is xored in before the multiplication, which wraps around. Any change
// here breaks comparison with the hashes in existing recordings.
std::string stateHash(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Unsigned, so that bytes above 127 are not sign-extended into the upper bits.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // 16 digits and the terminator; the zero padding keeps the length that isHash demands.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// The exact text that finish hashes, so a state to be compared must pass through here as well.
// Invalid UTF-8 is replaced, where the default handler would throw.
std::string stateText(const nlohmann::ordered_json& state) {
    return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The range check keeps a stray value from indexing past the table. The "?" it gets is no name
// keyNamed knows.
std::string_view keyName(Key key) {
    int k = int(key);
    return k >= 0 && k < kKeyCount ? kKeyNames[k] : "?";
}

// Exact and case-sensitive: "Left" is found, "left" is not.
std::optional<Key> keyNamed(std::string_view name) {
    for (int k = 0; k < kKeyCount; ++k)
        if (name == kKeyNames[k]) return Key(k);
    return std::nullopt;
}

// ---- writing ----

RecordingWriter::~RecordingWriter() {
    // Without a finish before it, this leaves a file with no closing line, whose length then comes
    // from its last event.
    close();
}

// Writes the header first and arms the crash state last. On failure the writer stays closed, and
// add and finish do nothing.
bool RecordingWriter::open(const fs::path& file, const RecordingHeader& h) {
    // Ends a recording still open, so its descriptor is not lost.
    close();
    // Replaces an existing file; O_CLOEXEC keeps programs started by the game from inheriting the
    // descriptor.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::info("recording: cannot write " + file.string() + " (" + std::strerror(errno) +
                  "); this game is not recorded");
        return false;
    }
    fd_ = fd;
    file_ = file;
    nlohmann::ordered_json head;
    head["recording"] = "zooswap";
    head["format"] = h.format;
    head["game_version"] = h.gameVersion;
    head["seed"] = h.seed;
    head["platform"] = h.platform;
    head["first_scene"] = h.firstScene;
    head["design"] = {h.designWidth, h.designHeight};
    head["window"] = {h.windowWidth, h.windowHeight};
    head["started"] = h.started;
    head["prefs"] = h.prefs;
    writeLine(head.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    copyPath(crash.path, file_);
    // Each open clears the crash name, so setCrashName has to be called after it.
    crash.crashPath[0] = '\0';
    crash.frames = 0;
    installCrashHandlers();
    // Set last: until now a fatal signal finds -1 and writes nothing, and from now on the paths
    // and count it needs are ready.
    crash.fd = fd_;
    return true;
}

// Where the file is renamed to if the game crashes. A path too long to fit leaves the name empty,
// and the file stays where it is.
void RecordingWriter::setCrashName(const fs::path& file) {
    copyPath(crash.crashPath, file);
}

// Writes one array in the layout readEvent expects: Enter pressed in frame 12 becomes
// [12,"key","Enter"]. Callers must add events by rising or equal frame and none after a quit, or
// the file will not read back.
void RecordingWriter::add(const RecordedEvent& e) {
    if (fd_ < 0) return;
    Json line = Json::array({e.frame, kindName(e.kind)});
    switch (e.kind) {
        case RecordedEvent::Kind::Move:
        case RecordedEvent::Kind::Down:
        case RecordedEvent::Kind::Up:
            line.push_back(e.position.x);
            line.push_back(e.position.y);
            break;
        case RecordedEvent::Kind::Key:
            line.push_back(keyName(e.key));
            break;
        case RecordedEvent::Kind::Focus:
            line.push_back(e.on);
            break;
        case RecordedEvent::Kind::Pause:
            line.push_back(e.on);
            if (!e.clock.empty()) line.push_back(e.clock);
            break;
        case RecordedEvent::Kind::Quit:
            break;
    }
    writeLine(line.dump());
}

// Touches memory alone, so it costs no file access; the number reaches the file only through an
// abort line.
void RecordingWriter::setFrames(uint64_t frames) {
    crash.frames = frames;
}

// A Quit event with this same frame number must have been added before, since readLines rejects an
// end without it.
void RecordingWriter::finish(uint64_t frames, const nlohmann::ordered_json& state) {
    if (fd_ < 0) return;
    nlohmann::ordered_json end;
    end["end"]["frames"] = frames;
    end["end"]["hash"] = stateHash(stateText(state));
    end["end"]["state"] = state;
    writeLine(end.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    close();
}

void RecordingWriter::close() {
    if (fd_ < 0) return;
    // A normal end: a crash from here on belongs to no game.
    int expected = fd_;
    // Disarms before the descriptor is closed, because its number may be reused and a crash would
    // then write into some other file. The comparison leaves the value alone if it is no longer
    // this writer's, and it may overwrite expected, hence the copy.
    crash.fd.compare_exchange_strong(expected, -1);
    ::close(fd_);
    // Makes a second close, such as the destructor's after finish, do nothing.
    fd_ = -1;
}

// Goes straight to the descriptor with no buffer in the process, so earlier lines survive a crash.
// The JSON dump escapes newlines inside strings, which keeps one value to one line.
void RecordingWriter::writeLine(const std::string& text) {
    std::string line = text + "\n";
    writeText(fd_, line.data(), line.size());
}

// ---- input ----

namespace {

// Rounds to 1/64 pixel, a step binary floats hold exactly at screen sizes, so the value survives
// the trip through text. 10.3 becomes 659 / 64 = 10.296875.
float toRecordedPixel(float v) {
    return std::round(v * 64) / 64;
}

}  // namespace

// Meant to run once a frame, when the input is set and before the game reads it.
void InputCapture::capture(uint64_t frame, RecordingWriter& out) {
    Vec3 p = Input::mousePosition();
    Vec2 at{toRecordedPixel(p.x), toRecordedPixel(p.y)};
    // The rounded position goes back into Input, so that the live frame works with the same
    // numbers a replay will get.
    Input::movePointer(at);
    RecordedEvent e;
    e.frame = frame;
    e.position = at;
    // The first capture counts as a move whatever the position, which gives the replay its
    // starting point.
    bool moved = !any_ || at.x != last_.x || at.y != last_.y;
    // A press or release carries the position itself, so a frame gets at most one pointer event
    // and no extra move.
    if (Input::getMouseButtonDown(0)) {
        e.kind = RecordedEvent::Kind::Down;
        out.add(e);
    } else if (Input::getMouseButtonUp(0)) {
        e.kind = RecordedEvent::Kind::Up;
        out.add(e);
    } else if (moved) {
        e.kind = RecordedEvent::Kind::Move;
        out.add(e);
    }
    last_ = at;
    any_ = true;
    // Keys follow the pointer event, in the order of their numeric values.
    for (int k = 0; k < kKeyCount; ++k)
        if (Input::getKeyDown(Key(k))) {
            RecordedEvent key;
            key.frame = frame;
            key.kind = RecordedEvent::Kind::Key;
            key.key = Key(k);
            out.add(key);
        }
}

// Applies the events due by this frame, in file order, and tells whether the frame should run.
// next_ lives on between calls, so each event before a quit is delivered once.
bool InputPlayback::beforeFrame(uint64_t frame, Runtime& runtime) {
    // What came between the last frame and the end (a pause as the window
    // closed, say) still reaches the game, as it did in the window.
    const auto& events = recording_.events;
    bool pointerSet = false;
    for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
        const RecordedEvent& e = events[next_];
        switch (e.kind) {
            case RecordedEvent::Kind::Focus:
                Application::setFocused(e.on);
                break;
            case RecordedEvent::Kind::Pause:
                // The hook sees the whole event, its recorded clock included, before the
                // application and the runtime learn of the pause.
                if (onPause) onPause(e);
                Application::setPaused(e.on);
                runtime.applicationPause(e.on);
                break;
            case RecordedEvent::Kind::Quit:
                // Leaves next_ on the quit, so a further call for this or a later frame returns
                // false again.
                return false;
            case RecordedEvent::Kind::Move:
            case RecordedEvent::Kind::Down:
            case RecordedEvent::Kind::Up:
                position_ = e.position;
                // A move keeps the button as it was, which is how a drag stays held.
                if (e.kind != RecordedEvent::Kind::Move)
                    held_ = e.kind == RecordedEvent::Kind::Down;
                Input::setPointer(position_, held_);
                pointerSet = true;
                break;
            case RecordedEvent::Kind::Key:
                Input::pressKey(e.key);
                break;
        }
    }
    // Ends recordings that have no quit. With the last event in frame 41 and no closing line,
    // frame 41 still runs and 42 does not.
    if (frame >= recording_.frames()) return false;
    // A frame without pointer events is given the last position and button state again.
    if (!pointerSet) Input::setPointer(position_, held_);
    return true;
}

}  // namespace zs

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace zs {

class Runtime;

// A recorded game: where it started and every input its frames were given,
// enough to play it again exactly. The file is JSON lines (docs/architecture.md,
// "Recordings"): a header object, one array per event, and an end object
// written when the game ends normally (or an abort object when it dies).
inline constexpr int kRecordingFormat = 1;
// Frames a recording may hold: a day of play at 60 frames a second.
inline constexpr uint64_t kMaxRecordedFrames = 60ull * 60 * 60 * 24;

struct RecordingHeader {
    int format = kRecordingFormat;
    std::string gameVersion = ZOOSWAP_VERSION;
    uint64_t seed = 1;
    std::string platform;
    std::string firstScene;
    nlohmann::json prefs = nlohmann::json::object();  // PreferenceStore::content() at start
    int designWidth = 0, designHeight = 0;
    int windowWidth = 0, windowHeight = 0;
    std::string started;  // local time the game began, for the reader only
};

struct RecordedEvent {
    enum class Kind { Move, Down, Up, Key, Focus, Pause, Quit };
    uint64_t frame = 0;  // the frame it is given to, 0 for the first
    Kind kind = Kind::Move;
    Vec2 position{};      // Move, Down, Up: design pixels, origin bottom left
    Key key = Key::Back;  // Key
    bool on = false;      // Focus: focused; Pause: paused
    std::string clock;    // Pause: the local time it happened, "yyyy-MM-dd HH:mm:ss"
};

struct RecordingEnd {
    uint64_t frames = 0;  // frames run
    std::string hash;     // stateHash() of the end state's dump text
    nlohmann::ordered_json state;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedEvent> events;
    std::optional<RecordingEnd> end;  // only when the game ended normally
    // When the game died: the frames it had run and why.
    std::optional<uint64_t> abortFrames;
    std::string abortCause;
    // Frames a replay runs: the end's, else the abort's, else up to the last event.
    uint64_t frames() const;
};

enum class RecordingFault {
    Unreadable,    // the file cannot be read
    Damaged,       // not a recording, or one that is cut short or broken
    OtherVersion,  // made by another format or another version of the game
};
struct RecordingError {
    RecordingFault fault;
    std::string message;
};
using RecordingRead = std::variant<Recording, RecordingError>;

RecordingRead parseRecording(std::string_view text);
RecordingRead readRecording(const std::filesystem::path& file);

// FNV-1a, 64 bits, of the text, as 16 lower-case hex digits.
std::string stateHash(std::string_view text);
// The text of an end state that its hash is taken of: compact JSON, any
// invalid UTF-8 replaced.
std::string stateText(const nlohmann::ordered_json& state);
// Key names as recordings write them ("Left", ..., "Back").
std::string_view keyName(Key key);
std::optional<Key> keyNamed(std::string_view name);

// Writes a recording as the game goes, one line at a time, each in a single
// write: whatever stops the game, the file holds every whole line written.
// A fatal signal (an assertion, an unhandled exception, a crash) or a
// sanitizer report adds an abort line, moves the file to its crash name if
// one is set and names it on standard error.
class RecordingWriter {
public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Creates the file (replacing one there) and writes the header; false
    // after a log line when it cannot.
    bool open(const std::filesystem::path& file, const RecordingHeader& header);
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& file() const { return file_; }
    // Where the file goes when the game dies (none: it stays where it is).
    void setCrashName(const std::filesystem::path& file);

    void add(const RecordedEvent& event);
    // Frames run so far, for the abort line.
    void setFrames(uint64_t frames);
    // The normal end: the end line, then the file is closed.
    void finish(uint64_t frames, const nlohmann::ordered_json& state);
    void close();

private:
    void writeLine(const std::string& line);

    int fd_ = -1;
    std::filesystem::path file_;
};

// Writes down the input each frame of the window is given: the pointer's
// press, release or move, and the keys. The pointer is first rounded to
// 1/64 design pixel, which the game sees too, so that the numbers in the
// file are exact.
class InputCapture {
public:
    void capture(uint64_t frame, RecordingWriter& out);

private:
    Vec2 last_{};
    bool any_ = false;
};

// Gives frames the input of a recording: focus and pause first, as the
// window delivers them between frames, then the pointer and the keys.
class InputPlayback {
public:
    explicit InputPlayback(const Recording& recording) : recording_(recording) {}
    // Applies what the recording holds for frame `frame`; false when the
    // recording ends before it.
    bool beforeFrame(uint64_t frame, Runtime& runtime);
    // Called with a pause's event just before the game hears of it.
    std::function<void(const RecordedEvent&)> onPause;

private:
    const Recording& recording_;
    size_t next_ = 0;
    Vec2 position_{};
    bool held_ = false;
};

}  // namespace zs

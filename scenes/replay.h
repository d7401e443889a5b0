#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/engine/runtime.h"
#include "platform/replay/frame_hooks.h"
#include "platform/replay/recording.h"
#include "session/stored_names.h"

namespace zs {

// How many of the last games' recordings the data folder's recordings/
// keeps while the setting kKeepRecordingsKey (session/stored_names.h, 1 when
// absent: on) allows it.
inline constexpr size_t kKeptRecordings = 5;

// Records the game played in the window. With a file named it writes there;
// without, while KeepRecordings is on and the data folder is this copy's, it
// writes <data folder>/recordings/game-<local time>.zsrec and deletes the
// oldest so that at most kKeptRecordings remain. A game that dies leaves its
// file as crash-<local time>.zsrec beside them (also at most that many) and
// names it on standard error.
class GameRecorder : public FrameHooks {
public:
    explicit GameRecorder(std::optional<std::filesystem::path> file = std::nullopt)
        : file_(std::move(file)) {}
    ~GameRecorder() override;

    void started(Runtime& runtime, int windowWidth, int windowHeight) override;
    void focusChanged(uint64_t frame, bool focused) override;
    void applicationPause(uint64_t frame, bool paused) override;
    bool beforeFrame(uint64_t frame, Runtime& runtime) override;
    void ended(uint64_t frames) override;

    bool recording() const { return writer_.isOpen(); }

private:
    std::optional<std::filesystem::path> file_;
    RecordingWriter writer_;
    InputCapture capture_;
    std::tm pauseClock_{};
};

// Deletes the oldest files of `folder` whose names start with `prefix` and
// end in ".zsrec" (oldest by time written, then by name) until `keep` remain.
void pruneRecordings(const std::filesystem::path& folder, const std::string& prefix, size_t keep);

// A recording played again headless from a fresh world: the state it ends in
// (dumpWorld(), labelled "end") and the hash of its text.
struct ReplayResult {
    nlohmann::ordered_json state;
    std::string hash;
    uint64_t frames = 0;
};
// Fails (an error, nothing played) when the recording names a scene or
// saved data this game cannot take.
std::variant<ReplayResult, RecordingError> replayHeadless(const Recording& recording);

// `zooswap replay [--window | --verify] FILE` (argv[0] is "replay"): plays a
// recording headless and prints its end state as a JSON line, then
// "hash <16 hex digits>"; --window shows it in a window at real speed
// through `window`; --verify checks the recording's end hash. Exit codes:
// 0 played (verify: the hash matches), 1 verify: the hash differs, 2 the
// file is unreadable, damaged or from another version (or, for verify, has
// no end state).
using ReplayWindow = std::function<int(const RuntimeOptions& options, FrameHooks& hooks)>;
int runReplayCommand(int argc, char** argv, const ReplayWindow& window);

}  // namespace zs

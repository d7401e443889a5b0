#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zs {

struct AnalyticsEvent {
    double time = 0;  // seconds since the Unix epoch
    std::string name;
    std::optional<std::map<std::string, std::string>> data;  // absent: sent without data
    bool operator==(const AnalyticsEvent&) const = default;
};

// The analytics service: named custom events with optional string data.
//
// Every event is kept in memory (the newest kMaxKeptEvents) for takeEvents(),
// and, once a data folder is set, appended to the event log
// <data folder>/analytics.jsonl as one JSON object per line:
//   {"data":{"showAds":"UI"},"name":"Ads","time":1712345678.25}
//   {"data":null,"name":"WonGame","time":1712345680.5}
// The log holds these events and nothing else (see docs/privacy.md).
//
// The log is rotated: a line that would take the file past kMaxLogBytes
// first moves it to analytics.jsonl.1 (replacing the older one), so the log
// never takes more than twice that. The preference kLogPreference (an int
// in the current preference store; 0 switches the log off, default on) is
// read at every event, so switching it takes effect at once.
//
// Writing never blocks and never stops the game: the file is opened without
// waiting (a FIFO or other non-regular file is refused) and never synced. A
// write that fails (full disk, read-only folder, no permission) gives one
// log line and the log stays off until the next setDataDir(); a line cut
// short is removed again, so the file holds whole lines only.
class Analytics {
public:
    static constexpr std::size_t kMaxKeptEvents = 10000;
    static constexpr std::size_t kMaxLogBytes = 256 * 1024;
    static constexpr const char* kLogPreference = "AnalyticsLog";
    static constexpr const char* kLogFileName = "analytics.jsonl";

    static void customEvent(std::string_view name);
    static void customEvent(std::string_view name, const std::map<std::string, std::string>& data);

    // nullopt: memory only (the start state). Closes the open log file.
    static void setDataDir(std::optional<std::filesystem::path> dir);
    // Events since the last take, oldest first.
    static std::vector<AnalyticsEvent> takeEvents();
    // The time source for events; nullptr restores the system clock.
    static void setClock(std::function<double()> now);

    // Seam for tests: called before each operation on the log file; a
    // non-zero errno value makes the operation fail with it. nullptr removes.
    enum class FileOp { Open, Write, Rotate };
    static void setFaultHook(std::function<int(FileOp op)> fault);

private:
    struct State;
    static State& state();
    static void record(AnalyticsEvent event);
    static void writeLine(State& s, const std::string& line);
};

}  // namespace zs

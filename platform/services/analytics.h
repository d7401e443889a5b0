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
// and, once a data folder is set, appended to <data folder>/analytics.jsonl as
// one JSON object per line:
//   {"time": 1712345678.25, "name": "Ads", "data": {"showAds": "UI"}}
//   {"time": 1712345680.5, "name": "WonGame", "data": null}
// A line that cannot be written is dropped with a log line; the game never
// waits on or hears back from this service.
class Analytics {
public:
    static constexpr std::size_t kMaxKeptEvents = 10000;

    static void customEvent(std::string_view name);
    static void customEvent(std::string_view name, const std::map<std::string, std::string>& data);

    // nullopt: memory only (the start state).
    static void setDataDir(std::optional<std::filesystem::path> dir);
    // Events since the last take, oldest first.
    static std::vector<AnalyticsEvent> takeEvents();
    // The time source for events; nullptr restores the system clock.
    static void setClock(std::function<double()> now);

private:
    struct State;
    static State& state();
    static void record(AnalyticsEvent event);
};

}  // namespace zs

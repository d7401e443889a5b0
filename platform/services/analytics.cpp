#include "platform/services/analytics.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace zs {

namespace {

double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string jsonLine(const AnalyticsEvent& e) {
    nlohmann::json line = {{"time", e.time}, {"name", e.name}, {"data", nullptr}};
    if (e.data) line["data"] = *e.data;
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

struct Analytics::State {
    std::deque<AnalyticsEvent> events;
    std::optional<std::filesystem::path> file;
    std::function<double()> now = systemNow;
    bool lastWriteFailed = false;
};

Analytics::State& Analytics::state() {
    static State s;
    return s;
}

void Analytics::customEvent(std::string_view name) {
    record({state().now(), std::string(name), std::nullopt});
}

void Analytics::customEvent(std::string_view name, const std::map<std::string, std::string>& data) {
    record({state().now(), std::string(name), data});
}

void Analytics::record(AnalyticsEvent event) {
    State& s = state();
    if (s.file) {
        std::string line = jsonLine(event);
        std::FILE* f = std::fopen(s.file->c_str(), "ae");
        bool ok = f != nullptr && std::fwrite(line.data(), 1, line.size(), f) == line.size();
        if (f != nullptr && std::fclose(f) != 0) ok = false;
        if (!ok && !s.lastWriteFailed)
            Log::info("Analytics: cannot write " + s.file->string() +
                      "; events are kept in memory");
        s.lastWriteFailed = !ok;
    }
    s.events.push_back(std::move(event));
    if (s.events.size() > kMaxKeptEvents) s.events.pop_front();
}

void Analytics::setDataDir(std::optional<std::filesystem::path> dir) {
    State& s = state();
    s.file.reset();
    if (dir) s.file = *dir / "analytics.jsonl";
    s.lastWriteFailed = false;
}

std::vector<AnalyticsEvent> Analytics::takeEvents() {
    State& s = state();
    std::vector<AnalyticsEvent> out(std::make_move_iterator(s.events.begin()),
                                    std::make_move_iterator(s.events.end()));
    s.events.clear();
    return out;
}

void Analytics::setClock(std::function<double()> now) {
    state().now = now ? std::move(now) : std::function<double()>(systemNow);
}

}  // namespace zs

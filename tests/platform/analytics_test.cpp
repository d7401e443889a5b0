#include "platform/services/analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace zs {
namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zs-analytics-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        Analytics::takeEvents();
        Analytics::setClock([this] { return clock; });
        Log::setEcho(false);
        Log::setCapture(true);
    }
    void TearDown() override {
        Analytics::setDataDir(std::nullopt);
        Analytics::setClock(nullptr);
        Analytics::takeEvents();
        Log::setCapture(false);
        Log::setEcho(true);
        fs::remove_all(dir);
    }
    std::vector<nlohmann::json> fileLines() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    fs::path dir;
    double clock = 1700000000.5;
};

TEST_F(AnalyticsTest, EventsAreKeptInOrderWithOrWithoutData) {
    Analytics::customEvent("First Game");
    clock += 2;
    Analytics::customEvent("Ads", {{"showAds", "UI"}});
    Analytics::customEvent("Ads", {});  // an empty dictionary is still data

    auto events = Analytics::takeEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (AnalyticsEvent{1700000000.5, "First Game", std::nullopt}));
    EXPECT_EQ(events[1], (AnalyticsEvent{1700000002.5, "Ads",
                                         std::map<std::string, std::string>{{"showAds", "UI"}}}));
    ASSERT_TRUE(events[2].data.has_value());
    EXPECT_TRUE(events[2].data->empty());
    EXPECT_TRUE(Analytics::takeEvents().empty());
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));  // no folder set: memory only
}

TEST_F(AnalyticsTest, FileGetsOneJsonLinePerEvent) {
    Analytics::setDataDir(dir);
    Analytics::customEvent("WonGame");
    Analytics::customEvent("GameBackground",
                           {{"level model", "level 12 ->2024-01-02 03:04:05"}, {"q", "\"\n\\"}});
    Analytics::setDataDir(dir);  // reopening appends, never truncates
    Analytics::customEvent("Back In The Game");

    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "WonGame");
    EXPECT_TRUE(lines[0]["data"].is_null());
    EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), 1700000000.5);
    EXPECT_EQ(lines[1]["data"]["level model"], "level 12 ->2024-01-02 03:04:05");
    EXPECT_EQ(lines[1]["data"]["q"], "\"\n\\");
    EXPECT_EQ(lines[2]["name"], "Back In The Game");
    EXPECT_EQ(Analytics::takeEvents().size(), 3u);
}

TEST_F(AnalyticsTest, UnwritableFileKeepsEventsAndLogsOnce) {
    Analytics::setDataDir(dir / "missing");
    Analytics::customEvent("NextRound");
    Analytics::customEvent("NextRound");
    EXPECT_EQ(Log::takeCaptured().size(), 1u);
    EXPECT_EQ(Analytics::takeEvents().size(), 2u);

    // Bytes that are not UTF-8 still give a readable line.
    Analytics::setDataDir(dir);
    Analytics::customEvent(std::string("bad\xff"), {{"k\xfe", "v"}});
    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "bad\xEF\xBF\xBD");
}

TEST_F(AnalyticsTest, MemoryKeepsOnlyTheNewestEvents) {
    for (std::size_t i = 0; i < Analytics::kMaxKeptEvents + 5; ++i)
        Analytics::customEvent(std::to_string(i));
    auto events = Analytics::takeEvents();
    ASSERT_EQ(events.size(), Analytics::kMaxKeptEvents);
    EXPECT_EQ(events.front().name, "5");
    EXPECT_EQ(events.back().name, std::to_string(Analytics::kMaxKeptEvents + 4));
}

}  // namespace
}  // namespace zs

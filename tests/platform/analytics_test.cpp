/*
 * Sends events to the analytics log and checks the two places they go: a bounded list in memory,
 * which takeEvents() hands over and empties, and a file of JSON lines once a data folder is set.
 * The log, its clock and the preferences are shared by the whole process, so the fixture sets them
 * up and puts them back around each test. File trouble comes from a fault hook or from real system
 * limits. In each such case the events must stay in memory and the failure must be logged exactly
 * once.
 */
#include "platform/services/analytics.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"

namespace zs {
namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters, so it needs a string of its own
        // that can be changed.
        std::string tmpl = (fs::temp_directory_path() / "zs-analytics-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        // Drops events left by earlier tests in the same process, which would upset the counts.
        Analytics::takeEvents();
        // The clock reads the fixture's field, so a test moves time by changing it. TearDown has
        // to remove the clock again, as it points into this fixture.
        Analytics::setClock([this] { return clock; });
        Log::setEcho(false);
        // With capture on, a test can count log lines, which is how "logged once" is checked.
        Log::setCapture(true);
    }
    void TearDown() override {
        // The log lets go of the folder before the folder is deleted below.
        Analytics::setDataDir(std::nullopt);
        Analytics::setFaultHook(nullptr);
        PreferenceStore::current().deleteKey(Analytics::kLogPreference);
        Analytics::setClock(nullptr);
        Analytics::takeEvents();
        Log::setCapture(false);
        Log::setEcho(true);
        fs::remove_all(dir);
    }
    // A line that is not whole JSON makes parse throw, so reading the file also proves that no
    // line was cut. A file that does not exist gives an empty list.
    std::vector<nlohmann::json> fileLines(const char* name = "analytics.jsonl") const {
        std::ifstream in(dir / name);
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<std::string> logFiles() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir;
    // The half second is exact in a double, also after 2 is added, so event times can be compared
    // with plain equality.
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
    // The quote, newline and backslash have to be escaped in the file. A raw newline would split
    // the event over two lines.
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
    // Writing to the file does not take events out of memory.
    EXPECT_EQ(Analytics::takeEvents().size(), 3u);
}

TEST_F(AnalyticsTest, UnwritableFileKeepsEventsAndLogsOnce) {
    // The folder is not created on demand, so opening the file fails. The second event finds the
    // log already stopped and adds no second message.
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
    // The byte FF cannot occur in UTF-8. It is replaced by U+FFFD, whose three bytes are EF BF BD.
    EXPECT_EQ(lines[0]["name"], "bad\xEF\xBF\xBD");
}

TEST_F(AnalyticsTest, RotationAtTheLimitKeepsOneOlderFile) {
    Analytics::setDataDir(dir);
    // Makes each line a little over 1000 bytes, so the size limit is reached with fewer events.
    const std::string filler(1000, 'x');
    // Builds the same JSON as the log to learn its length, plus one for the newline. The length
    // depends on i, because a larger number has more digits.
    auto lineBytes = [&](int i) {
        return nlohmann::json({{"time", clock},
                               {"name", "Ev"},
                               {"data", {{"i", std::to_string(i)}, {"f", filler}}}})
                   .dump()
                   .size() +
               1;
    };
    // Enough events to rotate three times.
    int events = int(3 * Analytics::kMaxLogBytes / lineBytes(0)) + 10;
    for (int i = 0; i < events; ++i)
        Analytics::customEvent("Ev", {{"i", std::to_string(i)}, {"f", filler}});

    // Three rotations still leave one older file, since each replaces the one before.
    EXPECT_EQ(logFiles(), (std::vector<std::string>{"analytics.jsonl", "analytics.jsonl.1"}));
    auto older = fileLines("analytics.jsonl.1");
    auto newer = fileLines();
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    // The two files hold the newest events without a gap, every line whole.
    EXPECT_EQ(newer.back()["data"]["i"], std::to_string(events - 1));
    EXPECT_EQ(std::stoi(older.back()["data"]["i"].get<std::string>()) + 1,
              std::stoi(newer.front()["data"]["i"].get<std::string>()));
    // The older file was moved aside only when the next line would not fit.
    auto olderBytes = fs::file_size(dir / "analytics.jsonl.1");
    EXPECT_LE(olderBytes, Analytics::kMaxLogBytes);
    // Adding the first line of the newer file to the older one would pass the limit. This shows
    // the rotation did not come too early, and the check above that it did not come too late.
    EXPECT_GT(olderBytes + lineBytes(std::stoi(newer.front()["data"]["i"].get<std::string>())),
              Analytics::kMaxLogBytes);
    EXPECT_LE(fs::file_size(dir / "analytics.jsonl"), Analytics::kMaxLogBytes);
}

TEST_F(AnalyticsTest, ThePreferenceSwitchesTheLogOffAndOn) {
    Analytics::setDataDir(dir);
    // The preference is changed after the folder is set and again between events, without setting
    // the folder anew, so it has to be looked up for each event.
    PreferenceStore::current().setInt(Analytics::kLogPreference, 0);
    Analytics::customEvent("WonGame");
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));

    PreferenceStore::current().setInt(Analytics::kLogPreference, 1);
    Analytics::customEvent("NextRound");
    PreferenceStore::current().setInt(Analytics::kLogPreference, 0);
    Analytics::customEvent("Ads");
    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "NextRound");
    EXPECT_EQ(Analytics::takeEvents().size(), 3u) << "memory keeps every event";
}

TEST_F(AnalyticsTest, AFailedWriteStopsTheLogWithOneLine) {
    using Op = Analytics::FileOp;
    struct Case {
        const char* what;
        Op op;
        int err;
    };
    const Case cases[] = {{"read-only folder", Op::Open, EROFS},
                          {"no permission", Op::Open, EACCES},
                          {"full disk", Op::Write, ENOSPC},
                          {"old file cannot be replaced", Op::Rotate, EROFS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Ten bytes below the limit, no event line fits any more, so the first event has to rotate
        // the file and reaches the Rotate step.
        std::string full(Analytics::kMaxLogBytes - 10, 'x');
        full.back() = '\n';
        if (c.op == Op::Rotate) std::ofstream(dir / "analytics.jsonl") << full;
        int opsAfterFailure = 0;
        bool failed = false;
        // The hook is asked before each file step: 0 lets it go on, an errno value makes it fail.
        // The failing step itself is not counted, because the flag is set after the count.
        Analytics::setFaultHook([&](Op op) {
            if (failed) ++opsAfterFailure;
            if (op != c.op) return 0;
            failed = true;
            return c.err;
        });
        Analytics::setDataDir(dir);
        Analytics::customEvent("First Game");
        // This second event is the one that would cause further file steps if the log had not
        // stopped.
        Analytics::customEvent("WonGame");
        EXPECT_TRUE(failed);
        EXPECT_EQ(opsAfterFailure, 0) << "no more writes once one failed";
        EXPECT_EQ(Log::takeCaptured().size(), 1u);
        EXPECT_EQ(Analytics::takeEvents().size(), 2u);
        if (c.op == Op::Rotate) {
            EXPECT_EQ(fs::file_size(dir / "analytics.jsonl"), full.size()) << "left as it was";
            EXPECT_FALSE(fs::exists(dir / "analytics.jsonl.1"));
        } else {
            // A failed open leaves no file and a failed write leaves no line, and both read as an
            // empty list.
            EXPECT_TRUE(fileLines().empty());
        }

        // The next run (a new data folder setting) writes again.
        Analytics::setFaultHook(nullptr);
        Analytics::setDataDir(dir);
        Analytics::customEvent("Back In The Game");
        // In the rotation case this also needs the old file to have been moved aside by now, as
        // its filler is not JSON and would not parse.
        EXPECT_EQ(fileLines().back()["name"], "Back In The Game");
        Analytics::takeEvents();
    }
}

TEST_F(AnalyticsTest, ALineCutShortByTheFileSizeLimitIsTakenBack) {
    // A file size limit makes a write stop part-way, as a disk filling up does.
    Analytics::setDataDir(dir);
    Analytics::customEvent("First Game");
    auto before = fs::file_size(dir / "analytics.jsonl");
    struct sigaction ignore {
    }, old{};
    // By default this signal ends the process when a file grows past the limit. Ignored, it lets
    // the write come back short or with an error, which the log can handle.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only 40 more bytes fit, while the next event carries 200 characters of data, so its line is
    // certain to be cut. Just the soft limit is lowered, so the saved value can be put back
    // without special rights.
    small.rlim_cur = before + 40;
    ::setrlimit(RLIMIT_FSIZE, &small);
    Analytics::customEvent("GameBackground", {{"level model", std::string(200, 'x')}});
    Analytics::customEvent("NextRound");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);

    // The part that was written is removed again. Otherwise a later event would be appended to
    // half a line and both would be unreadable.
    EXPECT_EQ(fs::file_size(dir / "analytics.jsonl"), before);
    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Log::takeCaptured().size(), 1u);
    EXPECT_EQ(Analytics::takeEvents().size(), 3u);
}

TEST_F(AnalyticsTest, SpecialFilesAndLockedFoldersNeverBlockOrStopTheGame) {
    // A FIFO with no reader would hold a plain open forever.
    ASSERT_EQ(::mkfifo((dir / "analytics.jsonl").c_str(), 0644), 0);
    Analytics::setDataDir(dir);
    Analytics::customEvent("WonGame");
    // A FIFO counts as a failed log like any other: one message, and the game goes on.
    EXPECT_EQ(Log::takeCaptured().size(), 1u);

    // A folder the game may not write to (root writes anyway: not checked then).
    if (::geteuid() != 0) {
        fs::path locked = dir / "locked";
        fs::create_directory(locked);
        // The folder can be listed and entered but not written to, so creating the file in it is
        // refused.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        // Setting a folder starts the log afresh after the FIFO failure, which is why one new
        // message is expected here for the two events.
        Analytics::setDataDir(locked);
        Analytics::customEvent("WonGame");
        Analytics::customEvent("WonGame");
        EXPECT_EQ(Log::takeCaptured().size(), 1u);
        EXPECT_FALSE(fs::exists(locked / "analytics.jsonl"));
        fs::permissions(locked, fs::perms::owner_all);
    }
    // One event came from the FIFO part and two from the locked folder, which is left out for
    // root.
    EXPECT_EQ(Analytics::takeEvents().size(), ::geteuid() != 0 ? 3u : 1u);
}

TEST_F(AnalyticsTest, MemoryKeepsOnlyTheNewestEvents) {
    // Five events more than fit push out the five oldest, numbers 0 to 4, so the list starts at 5
    // and ends at the limit plus 4.
    for (std::size_t i = 0; i < Analytics::kMaxKeptEvents + 5; ++i)
        Analytics::customEvent(std::to_string(i));
    auto events = Analytics::takeEvents();
    ASSERT_EQ(events.size(), Analytics::kMaxKeptEvents);
    EXPECT_EQ(events.front().name, "5");
    EXPECT_EQ(events.back().name, std::to_string(Analytics::kMaxKeptEvents + 4));
}

}  // namespace
}  // namespace zs

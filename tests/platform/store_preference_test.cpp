/*
 * Checks a store of typed int, float and string values in memory, through its JSON content and
 * through prefs.json in a folder. The file tests write with one store, flush or destroy it, and
 * open another on the same folder to see what reached the disk. Damage, failed writes and refused
 * values are also judged by the number of captured log lines, which takeCaptured hands over and
 * clears. The last test turns to resolveDataDir, which picks the data folder from an argument and
 * the environment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "store_fixture.h"

namespace zs {
namespace {

namespace fs = std::filesystem;
using test::corruptCopies;
using test::PreferenceStoreTest;
using test::readFile;
using test::TempDir;
using test::writeFile;

TEST_F(PreferenceStoreTest, ValuesAreTypedAndReplaceable) {
    PreferenceStore s;
    s.setInt("LastLevel", 7);
    s.setFloat("LASTPOS", -2.25f);
    s.setString("huojian", "5");

    EXPECT_EQ(s.getInt("LastLevel"), 7);
    EXPECT_EQ(s.getFloat("LASTPOS"), -2.25f);
    EXPECT_EQ(s.getString("huojian"), "5");

    // Reading with another type gives the caller's default, not a conversion.
    EXPECT_EQ(s.getFloat("LastLevel", 9.5f), 9.5f);
    EXPECT_EQ(s.getString("LastLevel", "d"), "d");
    EXPECT_EQ(s.getInt("huojian", -1), -1);
    EXPECT_EQ(s.getInt("LASTPOS", 3), 3);
    EXPECT_EQ(s.getInt("absent", 42), 42);

    // Setting with another type replaces the value.
    s.setString("LastLevel", "x");
    EXPECT_EQ(s.getInt("LastLevel", -1), -1);
    EXPECT_EQ(s.getString("LastLevel"), "x");

    EXPECT_TRUE(s.hasKey("LASTPOS"));
    s.deleteKey("LASTPOS");
    EXPECT_FALSE(s.hasKey("LASTPOS"));
    EXPECT_EQ(s.getFloat("LASTPOS", 1.0f), 1.0f);
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("huojian"));
    EXPECT_FALSE(s.hasKey("LastLevel"));
}

// A recording keeps the store's content to start its replay from: every
// value comes back with its type and its exact bits, and content that is not
// a store's is refused whole.
TEST_F(PreferenceStoreTest, ContentRoundTripsExactlyAndBadContentChangesNothing) {
    PreferenceStore a;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int literal.
    a.setInt("LastLevel", -2147483647 - 1);
    a.setFloat("LASTPOS", 0.1f);
    a.setFloat("Third", 1.0f / 3.0f);
    a.setString("huojian", "5");
    // Through text, as a recording holds it.
    nlohmann::json text = nlohmann::json::parse(a.content().dump());
    PreferenceStore b;
    // A key that a's content lacks, to show that setContent replaces what the store holds and does
    // not merge into it.
    b.setInt("gone", 1);
    ASSERT_TRUE(b.setContent(text));
    EXPECT_FALSE(b.hasKey("gone"));
    EXPECT_EQ(b.getInt("LastLevel"), -2147483647 - 1);
    EXPECT_EQ(b.getFloat("LASTPOS"), 0.1f);
    EXPECT_EQ(b.getFloat("Third"), 1.0f / 3.0f);
    EXPECT_EQ(b.getString("huojian"), "5");
    EXPECT_EQ(b.content(), a.content());

    // Each text is valid JSON that breaks one rule: the root and the sections are objects, section
    // names are known, and values have the section's type and range. 2147483648 is one above the
    // largest int, and 1e300 overflows a float. In the last text the int section is good and only
    // the string section is bad, so a store that applied sections as it read them would end up
    // with "a" and fail the comparison.
    for (const char* bad :
         {R"([])", R"({"ints": {}})", R"({"int": []})", R"({"int": {"a": 2147483648}})",
          R"({"int": {"a": 1.5}})", R"({"float": {"a": "x"}})", R"({"float": {"a": 1e300}})",
          R"({"string": {"a": 5}})", R"({"int": {"a": 1}, "string": {"b": 2}})"}) {
        SCOPED_TRACE(bad);
        std::string fault;
        EXPECT_FALSE(b.setContent(nlohmann::json::parse(bad), &fault));
        EXPECT_FALSE(fault.empty());
        EXPECT_EQ(b.content(), a.content()) << "a refused content leaves the store as it was";
    }
}

TEST_F(PreferenceStoreTest, RoundTripsThroughTheFile) {
    const float third = 1.0f / 3.0f;
    {
        // The writer lives in its own scope, so it is gone before the reader opens the same
        // folder.
        PreferenceStore s(dir.path);
        s.setInt("min", std::numeric_limits<int>::min());
        s.setInt("max", std::numeric_limits<int>::max());
        s.setFloat("third", third);
        // A whole number is the risky float: if the file did not keep the type, 4 could come back
        // as an int.
        s.setFloat("whole", 4.0f);
        s.setString("DATA", "1,3,0|2,1,1|\"quoted\" \\ \n\t 火箭");
        s.setString("", "empty key");
        s.setString("gone", "x");
        s.deleteKey("gone");
        ASSERT_TRUE(s.flushIfDirty());
    }
    PreferenceStore r(dir.path);
    EXPECT_EQ(r.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(r.getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(r.getFloat("third"), third);
    EXPECT_EQ(r.getFloat("whole"), 4.0f);
    EXPECT_EQ(r.getInt("whole", -1), -1);  // a float stays a float after reload
    EXPECT_EQ(r.getString("DATA"), "1,3,0|2,1,1|\"quoted\" \\ \n\t 火箭");
    EXPECT_EQ(r.getString(""), "empty key");
    EXPECT_FALSE(r.hasKey("gone"));
    EXPECT_TRUE(Log::takeCaptured().empty());
    // The temporary file must be gone once a flush has succeeded.
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json.tmp"));
}

TEST_F(PreferenceStoreTest, WritesOnlyWhenFlushedAndDirty) {
    PreferenceStore s(dir.path);
    s.setInt("one", 1);
    EXPECT_TRUE(s.isDirty());
    EXPECT_FALSE(fs::exists(file()));  // setters never write

    ASSERT_TRUE(s.flushIfDirty());
    EXPECT_FALSE(s.isDirty());
    ASSERT_TRUE(fs::exists(file()));

    // A clean store does not write again: the removed file stays removed.
    fs::remove(file());
    // Having nothing to write counts as success, so true does not mean that a file was written.
    EXPECT_TRUE(s.flushIfDirty());
    EXPECT_FALSE(fs::exists(file()));

    // Deleting an absent key changes nothing.
    s.deleteKey("absent");
    EXPECT_FALSE(s.isDirty());

    s.deleteKey("one");
    ASSERT_TRUE(s.flushIfDirty());
    // A fresh store reads the file, so this shows that the deletion was saved and not just made in
    // memory.
    EXPECT_FALSE(PreferenceStore(dir.path).hasKey("one"));
}

// Nothing calls flushIfDirty here. The unnamed store is destroyed at the end of its statement, and
// its destructor does the saving.
TEST_F(PreferenceStoreTest, DestructionSavesPendingChanges) {
    { PreferenceStore(dir.path).setInt("MUSIC", 1); }
    EXPECT_EQ(PreferenceStore(dir.path).getInt("MUSIC"), 1);
}

TEST_F(PreferenceStoreTest, LoadsFilesWithMissingSectionsAndWholeFloats) {
    // The int section is missing and the string section is empty, and neither counts as damage.
    // The 3 has no decimal point but is a good float, whereas a fraction in the int section is
    // refused.
    writeFile(file(), R"({"float": {"LASTPOSX": 3}, "string": {}})");
    PreferenceStore s(dir.path);
    EXPECT_EQ(s.getFloat("LASTPOSX"), 3.0f);
    EXPECT_TRUE(corruptCopies(dir.path).empty());
    EXPECT_TRUE(Log::takeCaptured().empty());
}

// A key's value as "i:7", "f:1.5", "s:text", or "" when absent.
std::string describe(const PreferenceStore& s, const std::string& key) {
    if (!s.hasKey(key)) return "";
    // A getter returns the caller's default when the type is wrong, so two different defaults tell
    // a stored int from a missing one. A stored -99 reads as -99 both times and is an int. For a
    // string the reads give -99 and then -98, which differ, so the test moves on to the next type.
    if (int i = s.getInt(key, -99); i != -99 || s.getInt(key, -98) == i)
        return "i:" + std::to_string(i);
    // One default is enough here as long as no test stores the float -99.5, which would be
    // described as a string.
    if (float f = s.getFloat(key, -99.5f); f != -99.5f) {
        std::ostringstream out;
        out << "f:" << f;
        return out.str();
    }
    return "s:" + s.getString(key);
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndWhatIsReadableKept) {
    using Kept = std::map<std::string, std::string>;
    // The map kept lists the entries that must survive, in describe's notation. A probed key that
    // is not in it must be absent.
    struct Case {
        const char* label;
        std::string content;
        Kept kept;
    };
    // Ends in a comma so that a case can put "{" before it and another section after it. It shows
    // that an intact section outlives damage further on.
    const std::string good = R"("int": {"LastLevel": 7}, )";
    // The binary case passes its length, 8, because the text starts with a zero byte and would
    // otherwise end there as an empty string. The literals with \xff and \xBD are split before
    // "cd", since c and d would be read as more hex digits. A bad UTF-8 byte is replaced by
    // U+FFFD, the bytes EF BF BD, and its string is kept. A number cut off by the end of the file
    // is dropped, as 12 might have been the start of 123, while the 0.5 before its comma is
    // complete and stays.
    const std::vector<Case> cases = {
        // Nothing readable.
        {"not JSON", "{\"int\": {\"one\": 1", {}},
        {"empty file", "", {}},
        {"binary", std::string("\x00\xff\x10prefs", 8), {}},
        {"top level array", "[1, 2]", {}},
        {"section not an object", R"({"int": 5})", {}},
        {"unknown section", R"({"int": {}, "bool": {"a": true}})", {}},
        {"string in int section", R"({"int": {"a": "1"}})", {}},
        {"fraction in int section", R"({"int": {"a": 1.5}})", {}},
        {"int too large", R"({"int": {"a": 4294967296}})", {}},
        {"int too small", R"({"int": {"a": -2147483649}})", {}},
        {"string in float section", R"({"float": {"a": "1.0"}})", {}},
        {"float too large", R"({"float": {"a": 1e300}})", {}},
        {"number in string section", R"({"string": {"a": 5}})", {}},
        {"null value", R"({"string": {"a": null}})", {}},
        // One bad entry costs only itself.
        {"key in two sections", R"({"int": {"a": 1}, "string": {"a": "1"}})", {{"a", "i:1"}}},
        {"wrong type for one key",
         "{" + good + R"("string": {"a": 5, "DATA": "d"}})",
         {{"LastLevel", "i:7"}, {"DATA", "s:d"}}},
        {"1e12 for an int", R"({"int": {"a": 1e12, "LastLevel": 7}})", {{"LastLevel", "i:7"}}},
        {"unknown section beside good ones",
         "{" + good + R"("bool": {"a": true}})",
         {{"LastLevel", "i:7"}}},
        {"object for a value",
         "{" + good + R"("float": {"a": {"x": 1}, "x": 0.5}})",
         {{"LastLevel", "i:7"}, {"x", "f:0.5"}}},
        {"array for a section", R"({"int": [1, 2], "float": {"x": 0.5}})", {{"x", "f:0.5"}}},
        // Broken JSON keeps what came before the break.
        {"invalid UTF-8 byte in a string",
         "{" + good +
             "\"string\": {\"DATA\": \"ab\xff"
             "cd\"}}",
         {{"LastLevel", "i:7"},
          {"DATA",
           "s:ab\xEF\xBF\xBD"
           "cd"}}},
        {"truncated after a value",
         "{" + good + R"("string": {"DATA": "d", )",
         {{"LastLevel", "i:7"}, {"DATA", "s:d"}}},
        {"truncated after a number",
         "{" + good + R"("float": {"x": 0.5,)",
         {{"LastLevel", "i:7"}, {"x", "f:0.5"}}},
        {"truncated inside a number",
         "{" + good + R"("float": {"x": 0.5, "a": 12)",
         {{"LastLevel", "i:7"}, {"x", "f:0.5"}}},
        {"garbage after a number",
         "{" + good + R"("float": {"x": 0.5, "a": 12x}})",
         {{"LastLevel", "i:7"}, {"x", "f:0.5"}}},
        {"truncated inside a string",
         "{" + good + R"("string": {"a": "1,3,0|2)",
         {{"LastLevel", "i:7"}}},
        {"raw newline in a string",
         "{" + good + "\"string\": {\"a\": \"x\ny\"}}",
         {{"LastLevel", "i:7"}}},
        {"trailing garbage",
         "{" + good + R"("float": {"x": 0.5}} ]})",
         {{"LastLevel", "i:7"}, {"x", "f:0.5"}}},
    };
    // Holds every key the cases use, so entries that must be dropped are looked up as well as
    // those that must be kept.
    const std::vector<std::string> probes = {"a", "one", "LastLevel", "DATA", "x"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each case, so that copies left by earlier cases do not count.
        TempDir d;
        fs::path f = d.path / "prefs.json";
        writeFile(f, c.content);
        {
            PreferenceStore s(d.path);
            for (const auto& key : probes) {
                auto it = c.kept.find(key);
                EXPECT_EQ(describe(s, key), it == c.kept.end() ? "" : it->second) << key;
            }
            EXPECT_TRUE(s.isPersistent());
            // The damaged file is renamed, not copied, so there is no prefs.json until the store
            // saves again.
            EXPECT_FALSE(fs::exists(f));

            auto copies = corruptCopies(d.path);
            ASSERT_EQ(copies.size(), 1u);
            // The copy holds the original bytes, including whatever the store could not read.
            EXPECT_EQ(readFile(copies[0]), c.content);
            auto lines = Log::takeCaptured();
            // One line for each damaged file, however many entries were lost. Taking the lines
            // also empties the capture for the next case.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(copies[0].filename().string()), std::string::npos);
            EXPECT_TRUE(s.saveStatus().someDataUnreadable);
            EXPECT_FALSE(s.saveStatus().cannotSave);
            EXPECT_EQ(s.saveStatus().keptCopy, copies[0]);

            // The game goes on with what was kept; the copy survives the next save.
            s.setInt("one", 1);
            ASSERT_TRUE(s.flushIfDirty());
        }
        PreferenceStore again(d.path);
        EXPECT_EQ(again.getInt("one"), 1);
        for (const auto& [key, value] : c.kept) EXPECT_EQ(describe(again, key), value) << key;
        // The second load finds a sound file: it reports no damage and adds no copy to the one
        // already there.
        EXPECT_FALSE(again.saveStatus().someDataUnreadable);
        EXPECT_EQ(corruptCopies(d.path).size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, SalvagedEntriesAreSavedEvenWithoutChanges) {
    // The store below is opened and destroyed without a setter call. Loading moves the damaged
    // file aside, so the kept entries exist only in memory and must count as unsaved; otherwise
    // the next store would find no file and LastLevel would be lost.
    writeFile(file(), R"({"int": {"LastLevel": 7, "bad": "x"}})");
    { PreferenceStore s(dir.path); }
    PreferenceStore again(dir.path);
    EXPECT_EQ(again.getInt("LastLevel"), 7);
    EXPECT_FALSE(again.hasKey("bad"));
}

TEST_F(PreferenceStoreTest, UnreadableDataIsReportedOnceUntilAcknowledged) {
    writeFile(file(), R"({"int": {"LastLevel": 7, "bad": "x"}})");
    PreferenceStore s(dir.path);
    std::vector<bool> seen;
    int id =
        s.addStatusListener([&](const SaveStatus& st) { seen.push_back(st.someDataUnreadable); });
    EXPECT_EQ(seen, (std::vector<bool>{true})) << "a new listener hears the current status";
    s.acknowledgeUnreadableData();
    // The second call finds nothing left to acknowledge and must not notify, so seen gains one
    // false and not two.
    s.acknowledgeUnreadableData();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(s.saveStatus().someDataUnreadable);
    // The listener refers to seen, which is declared after s and so destroyed before it. Removing
    // the listener keeps s from calling it during its own destruction.
    s.removeStatusListener(id);
    // The single line comes from loading. Acknowledging logs nothing.
    EXPECT_EQ(Log::takeCaptured().size(), 1u);
}

TEST_F(PreferenceStoreTest, RepeatedDamageKeepsEveryCopy) {
    // The three loads follow each other closely, so the names of the copies must differ even when
    // they are made at nearly the same time.
    for (int i = 0; i < 3; ++i) {
        writeFile(file(), "garbage " + std::to_string(i));
        PreferenceStore s(dir.path);
    }
    auto copies = corruptCopies(dir.path);
    ASSERT_EQ(copies.size(), 3u);
    // A set, because a directory is listed in no particular order.
    std::set<std::string> contents;
    for (auto& c : copies) contents.insert(readFile(c));
    EXPECT_EQ(contents, (std::set<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

TEST_F(PreferenceStoreTest, FailedWriteKeepsChangesForTheNextTry) {
    double now = 100;
    // The hook replaces the store's clock, so the test can pass the wait without sleeping. The
    // lambda reads now by reference, and both are declared before s so that they are still there
    // when its destructor runs.
    PreferenceStore::TestHooks hooks{.now = [&] { return now; }};
    PreferenceStore::setTestHooks(&hooks);
    fs::path sub = dir.path / "data";
    fs::create_directory(sub);
    PreferenceStore s(sub);
    s.setInt("LastLevel", 4);
    // With its folder gone the store has nowhere to write, so the flush fails while the change
    // stays in memory.
    fs::remove_all(sub);

    EXPECT_FALSE(s.flushIfDirty());
    // The clock still stands at 100, so this call falls within the wait. It reports failure again
    // but adds no log line.
    EXPECT_FALSE(s.flushIfDirty());
    EXPECT_TRUE(s.isDirty());
    EXPECT_EQ(Log::takeCaptured().size(), 1u);  // one line, not one per frame

    fs::create_directory(sub);
    now += 10;  // past the wait after a failure
    EXPECT_TRUE(s.flushIfDirty());
    EXPECT_EQ(PreferenceStore(sub).getInt("LastLevel"), 4);
}

TEST_F(PreferenceStoreTest, NonFiniteFloatsAreRefused) {
    PreferenceStore s(dir.path);
    s.setFloat("LASTPOS", 1.5f);
    // JSON has no way to write NaN or infinity. A refused value leaves the earlier 1.5 in place
    // and logs one line, hence two lines for the two calls.
    s.setFloat("LASTPOS", std::numeric_limits<float>::quiet_NaN());
    s.setFloat("LASTPOS", std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.getFloat("LASTPOS"), 1.5f);
    EXPECT_EQ(Log::takeCaptured().size(), 2u);
    ASSERT_TRUE(s.flushIfDirty());
    EXPECT_EQ(PreferenceStore(dir.path).getFloat("LASTPOS"), 1.5f);
}

TEST_F(PreferenceStoreTest, CurrentStoreCanBeInstalledAndRemoved) {
    PreferenceStore::current().setInt("k", 1);  // the in-memory fallback
    {
        PreferenceStore mine;
        PreferenceStore::setCurrent(&mine);
        // The installed store starts empty and hides the fallback's "k" without changing it.
        EXPECT_FALSE(PreferenceStore::current().hasKey("k"));
        PreferenceStore::current().setInt("k", 2);
        EXPECT_EQ(mine.getInt("k"), 2);
    }
    // A destroyed store is no longer current.
    EXPECT_EQ(PreferenceStore::current().getInt("k"), 1);
    // The fallback is shared by the whole process, so its key is removed before other tests run.
    PreferenceStore::current().deleteAll();
}

// Environment variables set for one case and restored afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied before the variable is changed, because setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        // No value means that the variable is unset, which is a different case from an empty
        // string. The destructor makes the same distinction when it restores the old state.
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(PreferenceStoreTest, DataFolderFollowsThePrecedence) {
    const std::string root = dir.path.string();
    using Opt = std::optional<std::string>;
    struct Case {
        const char* label;
        // The fields stand in order of precedence, highest first. An empty optional means that the
        // source is not given.
        Opt cli, env, xdg, home;
        Opt expected;
    };
    const Opt none;
    // Stands in the sources that must lose. If a case picked it, the path would be wrong and the
    // folder would exist at the end of the test.
    const Opt other = root + "/unused";
    // The argument and ZOOSWAP_DATA_DIR name the folder itself, while XDG_DATA_HOME gets /zooswap
    // added and HOME gets /.local/share/zooswap. An empty value is passed over like a missing one,
    // and so is a relative XDG path.
    const std::vector<Case> cases = {
        {"cli wins", root + "/cli", other, other, other, root + "/cli"},
        {"empty cli ignored", "", root + "/env", none, other, root + "/env"},
        {"env next", none, root + "/env", other, other, root + "/env"},
        {"xdg next", none, none, root + "/xdg", other, root + "/xdg/zooswap"},
        {"empty env, relative xdg ignored", none, "", "rel", root, root + "/.local/share/zooswap"},
        {"home last", none, none, none, root + "/home", root + "/home/.local/share/zooswap"},
        {"nothing", none, none, none, none, none},
        {"cannot create", root + "/file/sub", none, none, none, none},
    };
    writeFile(dir.path / "file", "a plain file blocks the folder");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedEnv e("ZOOSWAP_DATA_DIR", c.env), x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        // Drops lines from earlier cases, so that the count below covers this call alone.
        Log::takeCaptured();
        auto got = resolveDataDir(c.cli);
        // Stops the test on a mismatch, since the next check reads through c.expected and needs it
        // to hold a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->string(), *c.expected);
            EXPECT_TRUE(fs::is_directory(*got));
        } else {
            EXPECT_EQ(Log::takeCaptured().size(), 1u);
        }
    }
    EXPECT_FALSE(fs::exists(other.value()));
}

}  // namespace
}  // namespace zs

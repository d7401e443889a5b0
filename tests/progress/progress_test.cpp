/*
 * Checks how level progress is written to one preference string and read back. A record is four
 * fields, each ended by a comma: lock word, stars, best score and background; its level follows
 * from its place in the string, so one lost field shifts all later levels. SavedProgress parses,
 * mends and stores this text, and ProgressList connects it to the first-run flag and to the list
 * in the session. The fixture makes its own store the current one, empties that list and captures
 * the log, because the number of log lines is checked along with the values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "session/game_session.h"
#include "session/level_record.h"
#include "session/progress_list.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::setCurrent(&prefs);
        session().records.clear();
        Log::setCapture(true);
        Log::takeCaptured();
    }
    void TearDown() override {
        // Detaches the store before the fixture, which owns it, is destroyed; otherwise the
        // current store would be a dangling pointer.
        PreferenceStore::setCurrent(nullptr);
        session().records.clear();
        Log::setCapture(false);
    }

    // Keeps empty fields, so a text ending in a comma yields one extra, empty field at the end:
    // "a,b," gives "a", "b" and "". That is why 101 records count as 4 * 101 + 1 = 405.
    static std::vector<std::string> fields(const std::string& text) {
        std::vector<std::string> out;
        size_t from = 0;
        for (size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1)
            out.push_back(text.substr(from, comma - from));
        out.push_back(text.substr(from));
        return out;
    }
    // The stored progress string of `levels` records, level n holding
    // n % 4 stars, best score n * 100 and background n % 3, the first
    // `open` levels unlocked.
    static std::string progress(int levels, int open) {
        std::string t;
        for (int n = 1; n <= levels; ++n) {
            LevelRecord p;
            p.locked = n > open;
            // Locked levels hold no stars but still a score and a background: with 60 open, level
            // 61 becomes "True,0,6100,1,".
            p.stars = n <= open ? n % 4 : 0;
            p.bestScore = n * 100;
            p.background = n % 3;
            t += p.toSaveString();
        }
        return t;
    }

    PreferenceStore prefs;
};

TEST_F(ProgressTest, FirstRunWritesTheDefaultOnceAndLoadsEveryLevelFromIt) {
    const std::string& d = SavedProgress::defaultProgress();
    // 297 records of 11 characters, such as "True,0,0,3,", make 3267, and "False" for level 1 adds
    // one more.
    EXPECT_EQ(d.size(), 3268u);
    std::vector<std::string> f = fields(d);
    ASSERT_EQ(f.size(), 4u * 297 + 1);
    EXPECT_EQ(f.back(), "");
    // Background bands over all 297 default records, at each band's edges.
    struct Band {
        int level, background;
    };
    for (Band b :
         {Band{1, 0},   Band{24, 0},  Band{25, 3},  Band{46, 3},  Band{47, 1},  Band{48, 1},
          Band{49, 2},  Band{85, 2},  Band{86, 0},  Band{101, 0}, Band{102, 1}, Band{121, 1},
          Band{122, 2}, Band{140, 2}, Band{141, 3}, Band{181, 3}, Band{182, 2}, Band{223, 2},
          Band{224, 1}, Band{241, 1}, Band{242, 0}, Band{279, 0}, Band{280, 2}, Band{297, 2}}) {
        // Four fields per level, counted from 0: level 25 starts at field 96.
        size_t at = 4 * size_t(b.level - 1);
        EXPECT_EQ(f[at], b.level == 1 ? "False" : "True") << b.level;
        EXPECT_EQ(f[at + 1] + f[at + 2], "00") << b.level;
        EXPECT_EQ(f[at + 3], std::to_string(b.background)) << b.level;
    }

    ASSERT_FALSE(prefs.hasKey(kFirstRunKey));
    ProgressList::writeDefaultOnFirstRun();
    EXPECT_EQ(prefs.getInt(kFirstRunKey), 1);
    EXPECT_EQ(prefs.getString(kProgressKey), d);
    ProgressList::load();
    // The default text covers 297 levels, but the list takes only the first 101.
    ASSERT_EQ(session().records.size(), 101u);
    for (int i = 0; i < 101; ++i) {
        const LevelRecord& p = *session().records[size_t(i)];
        EXPECT_EQ(p.level, i + 1);
        EXPECT_EQ(p.name, std::to_string(i + 1));
        EXPECT_EQ(p.locked, i > 0) << i;
        EXPECT_EQ(p.stars + p.bestScore, 0) << i;
        EXPECT_EQ(p.background, SavedProgress::defaultBackground(i + 1)) << i;
    }
    EXPECT_TRUE(Log::takeCaptured().empty());

    // Later runs keep what has been saved since.
    prefs.setString(kProgressKey, progress(101, 40));
    ProgressList::writeDefaultOnFirstRun();
    EXPECT_EQ(prefs.getString(kProgressKey), progress(101, 40));
}

TEST_F(ProgressTest, SavedRecordsReadBackAsTheyWere) {
    EXPECT_EQ((LevelRecord{3, "3", false, 2, 1500, 0}).toSaveString(), "False,2,1500,0,");
    EXPECT_EQ((LevelRecord{9, "9", true, 0, 0, 3}).toSaveString(), "True,0,0,3,");

    LevelRecords list;
    for (int n = 1; n <= 101; ++n)
        list.push_back(
            std::make_shared<LevelRecord>(LevelRecord{n, "", n > 50, n % 4, n * 731, n % 4}));
    list[7]->bestScore = 2147483647;
    SavedProgress().save(list);
    std::string text = prefs.getString(kProgressKey);
    EXPECT_EQ(fields(text).size(), 405u);
    EXPECT_EQ(text.back(), ',');

    LevelRecords back = SavedProgress().load();
    ASSERT_EQ(back.size(), 101u);
    for (size_t i = 0; i < 101; ++i) {
        EXPECT_EQ(back[i]->level, int(i + 1));
        EXPECT_EQ(back[i]->name, std::to_string(i + 1));
        EXPECT_EQ(back[i]->locked, list[i]->locked) << i;
        EXPECT_EQ(back[i]->stars, list[i]->stars) << i;
        EXPECT_EQ(back[i]->bestScore, list[i]->bestScore) << i;
        EXPECT_EQ(back[i]->background, list[i]->background) << i;
    }
    EXPECT_TRUE(Log::takeCaptured().empty());
    EXPECT_EQ(prefs.getString(kProgressKey), text);
}

TEST_F(ProgressTest, UnreadableProgressIsKeptAsideAndMendedFromTheDefault) {
    // level n of progress(101, 60) is "False,<n % 4>,<n * 100>,<n % 3>," up to
    // level 60, so levels 5, 6 and 9 are won and level 8 is not.
    const std::string sound = progress(101, 60);
    // Changes the first match only, and the text must be present: replace() throws when find()
    // returns npos. The commas in the patterns tie a match to one level, as ",700," fits the score
    // of level 7 but not 1700.
    auto replaced = [&](const std::string& what, const std::string& with) {
        std::string t = sound;
        t.replace(t.find(what), what.size(), with);
        return t;
    };
    std::vector<int> all, from91, from10;
    for (int n = 1; n <= 101; ++n) {
        all.push_back(n);
        if (n >= 91) from91.push_back(n);
        if (n >= 10) from10.push_back(n);
    }
    struct Case {
        const char* name;
        std::string text;
        // The text whose records the untouched levels keep.
        std::string source;
        // Levels taken from the default, and those of them opened because
        // the level before them was won.
        std::vector<int> mended, opened;
    };
    // A mended level takes its default record and is opened when the level before it has stars.
    // Cut after 90: level 90 has 90 % 4 = 2 stars, so 91 opens, but 92 stays locked because the
    // default 91 has none. Score of level 9: level 8 has 8 % 4 = 0 stars, so 9 stays locked. Lost
    // field: level 10 reads "False,1000,1,False", whose last field is no number, and each level
    // after it starts on the wrong field; level 9 has 1 star, so 10 opens.
    const Case cases[] = {
        {"not a progress string", "garbage", sound, all, {}},
        {"cut after level 90", progress(90, 95), progress(90, 95), from91, {91}},
        {"a word for a lock", replaced("False,2,600,0,", "Maybe,2,600,0,"), sound, {6}, {6}},
        {"letters in a score", replaced(",700,", ",7OO,"), sound, {7}, {7}},
        {"a score beyond 32 bits", replaced(",900,", ",99999999999,"), sound, {9}, {}},
        {"a field lost: every later level shifts",
         replaced("False,2,1000,", "False,1000,"),
         sound,
         from10,
         {10}},
    };
    const std::vector<std::string> fallback = fields(SavedProgress::defaultProgress());
    auto contains = [](const std::vector<int>& v, int n) {
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the copy kept in the previous case as well; with that in place, this text would
        // be kept under another key.
        prefs.deleteAll();
        prefs.setString(kProgressKey, c.text);
        LevelRecords list = SavedProgress().load();
        ASSERT_EQ(list.size(), 101u);
        std::vector<std::string> log = Log::takeCaptured();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(kKeptProgressKey), std::string::npos) << log[0];
        EXPECT_EQ(prefs.getString(kKeptProgressKey), c.text);

        const std::vector<std::string> own = fields(c.source);
        for (int n = 1; n <= 101; ++n) {
            const LevelRecord& p = *list[size_t(n - 1)];
            // Mended levels are compared with the default text, the others with their source text.
            // The cut source has only 90 records, but the levels beyond are all mended, so the
            // index never runs past its end.
            const std::vector<std::string>& f = contains(c.mended, n) ? fallback : own;
            size_t at = 4 * size_t(n - 1);
            EXPECT_EQ(p.locked, !contains(c.opened, n) && f[at] == "True") << n;
            EXPECT_EQ(p.stars, std::stoi(f[at + 1])) << n;
            EXPECT_EQ(p.bestScore, std::stoi(f[at + 2])) << n;
            EXPECT_EQ(p.background, std::stoi(f[at + 3])) << n;
        }
        // The mended list is what is stored now, and it reads cleanly.
        EXPECT_EQ(fields(prefs.getString(kProgressKey)).size(), 405u);
        SavedProgress().load();
        EXPECT_TRUE(Log::takeCaptured().empty());
    }
}

TEST_F(ProgressTest, OutOfRangeStarsAndScoresAreClampedOnLoadWithOneLine) {
    // Levels 4, 5 and 6 of progress(101, 60) are "False,0,400,1,",
    // "False,1,500,2," and "False,2,600,0,".
    std::string text = progress(101, 60);
    for (auto [what, with] : {std::pair{"False,0,400,", "False,7,400,"},
                              {"False,1,500,", "False,1,-5,"},
                              {"False,2,600,", "False,-1,600,"}})
        text.replace(text.find(what), std::string(what).size(), with);
    prefs.setString(kProgressKey, text);
    LevelRecords list = SavedProgress().load();
    ASSERT_EQ(list.size(), 101u);
    // Stars are held to 0 to 3 and scores to at least 0: 7 becomes 3, -5 becomes 0 and -1 becomes
    // 0. Level 7 was not altered and shows that a neighbour keeps its 3 stars and 700.
    EXPECT_EQ(list[3]->stars, 3);
    EXPECT_EQ(list[3]->bestScore, 400);
    EXPECT_EQ(list[4]->stars, 1);
    EXPECT_EQ(list[4]->bestScore, 0);
    EXPECT_EQ(list[5]->stars, 0);
    EXPECT_EQ(list[6]->stars, 3);
    EXPECT_EQ(list[6]->bestScore, 700);
    std::vector<std::string> log = Log::takeCaptured();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("3 out-of-range"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("level 4 holds 7 stars, read as 3"), std::string::npos) << log[0];
    // Nothing was unreadable, so nothing is kept aside; the clamped list is
    // stored and reads cleanly.
    EXPECT_FALSE(prefs.hasKey(kKeptProgressKey));
    EXPECT_EQ(fields(prefs.getString(kProgressKey))[4 * 3 + 1], "3");
    SavedProgress().load();
    EXPECT_TRUE(Log::takeCaptured().empty());
}

// Whether the flag is missing, of another type or 0, saved progress wins over the default: the
// text stays, the flag is set to 1 again and one line is logged.
TEST_F(ProgressTest, AFirstRunFlagLostOrDamagedKeepsTheSavedProgress) {
    struct Case {
        const char* name;
        void (*setFlag)(PreferenceStore&);
    };
    const Case cases[] = {
        {"flag missing", [](PreferenceStore&) {}},
        {"flag a text", [](PreferenceStore& p) { p.setString(kFirstRunKey, "1"); }},
        {"flag a float", [](PreferenceStore& p) { p.setFloat(kFirstRunKey, 1.0f); }},
        {"flag zero", [](PreferenceStore& p) { p.setInt(kFirstRunKey, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.deleteAll();
        session().records.clear();
        prefs.setString(kProgressKey, progress(101, 40));
        c.setFlag(prefs);
        Log::takeCaptured();
        std::shared_ptr<LevelRecord> level = ProgressList::recordOf(39);
        ASSERT_NE(level, nullptr);
        // Level 39 is among the 40 open ones, with 39 % 4 = 3 stars; the default would give 0
        // stars, score 0 and a lock.
        EXPECT_EQ(level->stars, 39 % 4);
        EXPECT_EQ(level->bestScore, 3900);
        EXPECT_FALSE(level->locked);
        EXPECT_EQ(prefs.getString(kProgressKey), progress(101, 40));
        EXPECT_EQ(prefs.getInt(kFirstRunKey), 1);
        std::vector<std::string> log = Log::takeCaptured();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("first-run flag"), std::string::npos) << log[0];
    }
}

TEST_F(ProgressTest, AnEarlierKeptCopyIsNotOverwritten) {
    prefs.setString(kKeptProgressKey, "older,");
    prefs.setString(kProgressKey, "newer,");
    // "newer," is far too short to read, and the first key is taken, so it goes under the next
    // number.
    SavedProgress().load();
    EXPECT_EQ(prefs.getString(kKeptProgressKey), "older,");
    EXPECT_EQ(prefs.getString("DATA.corrupt.2"), "newer,");
    // The same text again is not kept twice.
    prefs.setString(kProgressKey, "older,");
    SavedProgress().load();
    EXPECT_FALSE(prefs.hasKey("DATA.corrupt.3"));
    // An absent progress has nothing to keep but still starts from the default.
    prefs.deleteKey(kProgressKey);
    Log::takeCaptured();
    LevelRecords list = SavedProgress().load();
    EXPECT_EQ(Log::takeCaptured().size(), 1u);
    EXPECT_FALSE(list[0]->locked);
    EXPECT_TRUE(list[1]->locked);
    EXPECT_FALSE(prefs.hasKey("DATA.corrupt.3"));
}

TEST_F(ProgressTest, RecordOfHandsOutTheSharedRecordOfEachLevel) {
    // A list never loaded does not replace the saved levels.
    prefs.setString(kProgressKey, progress(101, 30));
    // The session list is empty here, and writing it would wipe 101 levels; save() leaves the text
    // and logs one line.
    ProgressList::save();
    EXPECT_EQ(prefs.getString(kProgressKey), progress(101, 30));
    EXPECT_EQ(Log::takeCaptured().size(), 1u);
    prefs.deleteKey(kProgressKey);

    // Levels run from 1 to 101. A number outside gives null before anything is loaded, so the list
    // is still empty after both calls.
    EXPECT_EQ(ProgressList::recordOf(0), nullptr);
    EXPECT_EQ(ProgressList::recordOf(102), nullptr);
    EXPECT_TRUE(session().records.empty());
    // The first look-up does the first-run set-up and loads the list.
    std::shared_ptr<LevelRecord> five = ProgressList::recordOf(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(prefs.getInt(kFirstRunKey), 1);
    EXPECT_EQ(five->level, 5);
    // Level n sits at index n - 1, and the shared record itself is handed out, not a copy, so the
    // stars set below show in the next look-up without a save.
    EXPECT_EQ(five, session().records[4]);
    five->stars = 2;
    EXPECT_EQ(ProgressList::recordOf(5)->stars, 2);
    EXPECT_EQ(ProgressList::recordOf(101), session().records[100]);
}

}  // namespace
}  // namespace zs::test

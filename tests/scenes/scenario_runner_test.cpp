#include "scenes/scenario_runner.h"

#include "platform/core/utf8.h"
#include "session/level_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace zs::test {
namespace {

namespace fs = std::filesystem;

struct Result {
    int code;
    std::string out, err;
};

Result run(const std::string& script) {
    std::ostringstream out, err;
    int code = runScenario(script, out, err);
    return {code, out.str(), err.str()};
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> scenarioFiles() {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(fs::path(ZOOSWAP_TEST_DIR) / "scenarios"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Every script under tests/scenarios runs to its end (its "expect" steps
// hold) and prints the same bytes when run again.
TEST(ScenarioFiles, RunCleanlyAndRepeatByteForByte) {
    auto files = scenarioFiles();
    ASSERT_FALSE(files.empty());
    for (auto& f : files) {
        std::string script = readFile(f);
        Result a = run(script);
        EXPECT_EQ(a.code, kScenarioOk) << f.filename() << ": " << a.err;
        EXPECT_FALSE(a.out.empty()) << f.filename();
        Result b = run(script);
        EXPECT_EQ(a.out, b.out) << f.filename();
    }
}

// Scripts share nothing through the process: a script run after another
// prints the bytes it prints alone, even when the first left levels won in
// the progress list.
TEST(ScenarioFiles, AScriptRunAfterAnotherPrintsWhatItPrintsAlone) {
    std::string data;
    for (int level = 1; level <= 5; ++level) {
        LevelRecord won;
        won.level = level;
        won.locked = false;
        won.stars = 3;
        won.bestScore = 12345;
        data += won.toSaveString();
    }
    std::string levelOne =
        readFile(fs::path(ZOOSWAP_TEST_DIR) / "scenarios" / "level_one_won_by_bot.json");
    const std::string lastStep = "]\n}";
    ASSERT_NE(levelOne.rfind(lastStep), std::string::npos);
    levelOne.insert(levelOne.rfind(lastStep),
                    R"(, {"dump": {"label": "saved", "only": ["state"], "prefs": ["DATA"]}})");
    // The same game, started with five levels already won.
    std::string wonFive = levelOne;
    wonFive.insert(1, R"("prefs": {"one": 1, "DATA": ")" + data + R"("}, )");

    Result alone = run(levelOne);
    ASSERT_EQ(alone.code, kScenarioOk) << alone.err;
    Result first = run(wonFive);
    ASSERT_EQ(first.code, kScenarioOk) << first.err;
    ASSERT_NE(first.out, alone.out) << "the five won levels show in the saved progress";
    Result after = run(levelOne);
    EXPECT_EQ(after.code, kScenarioOk) << after.err;
    EXPECT_EQ(after.out, alone.out);
}

// A script fault is reported before anything runs, naming the step.
TEST(ScenarioScript, MalformedScriptsExitTwoNamingTheFault) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"{", "not JSON"},
        {"[]", "a script is a JSON object"},
        {R"({"mode": "arcade"})", "mode is"},
        {R"({"scene": "NoSuchScene"})", "scene names no known scene"},
        {R"({"speed": 2})", "unknown key \"speed\""},
        {R"({"steps": [{"frames": 1}, {"jump": 3}]})", "step 2 (jump): unknown step kind"},
        {R"({"steps": [{"frames": -1}]})", "step 1 (frames)"},
        {R"({"steps": [{"press": [7, 0]}]})", "step 1 (press)"},
        {R"({"steps": [{"frames": 1}, {"frames": 1}, {"swap": [[1, 1]]}]})", "step 3 (swap)"},
        {R"({"steps": [{"set_board": ["0 1 2"]}]})", "step 1 (set_board)"},
        {R"({"steps": [{"expect": {"colour": "red"}}]})", "cannot expect \"colour\""},
        // Numbers past what the step can hold are refused, not wrapped.
        {R"({"level": 4294967297})", "level is a whole number, 1 to 2147483647"},
        {R"({"steps": [{"frames": 1e999}]})", "a number out of range"},
        {R"({"classic_level": 4294967296})", "classic_level is a whole number"},
        {R"({"prefs": {"LastLevel": 4294967297}})", "pref \"LastLevel\" is out of range"},
        {R"({"prefs": {"LASTPOS": 1e39}})", "pref \"LASTPOS\" is out of range for a float"},
        {R"({"steps": [{"frames": 4294967306}]})", "step 1 (frames): frames takes"},
        {R"({"steps": [{"seconds": 4e7}]})", "step 1 (seconds): seconds takes"},
        {R"({"steps": [{"frames": 1}, {"until": "idle", "timeout": 1e30}]})",
         "step 2 (until): timeout is a number of seconds"},
        {R"({"steps": [{"until": "idle", "timeout": -1}]})", "step 1 (until): timeout"},
        {R"({"steps": [{"bot": 4294967297}]})", "step 1 (bot): bot takes"},
        {R"({"steps": [{"press": [4294967296, 0]}]})", "step 1 (press)"},
        {R"({"steps": [{"press_screen": [1e300, 0]}]})", "step 1 (press_screen)"},
        {R"({"steps": [{"point_screen": [240]}]})", "step 1 (point_screen): takes a screen point"},
        {R"({"steps": [{"expect": {"score": 4294967296}}]})", "step 1 (expect): expected score"},
        // Keys a step or a dump does not know make the script malformed.
        {R"({"steps": [{"frames": 1, "colour": 2}]})", "step 1 (frames): unknown key \"colour\""},
        {R"({"steps": [{"until": "idle", "timout": 5}]})",
         "step 1 (until): unknown key \"timout\""},
        {R"({"steps": [{"timeout": 5, "until": "idle", "speed": 1}]})",
         "step 1 (until): unknown key \"speed\""},
        {R"({"steps": [{"frames": 1, "seconds": 1}]})", "step 1 (frames): unknown key \"seconds\""},
        {R"({"steps": [{"dump": {"label": "a", "oly": ["board"]}}]})",
         "step 1 (dump): unknown key \"oly\" in dump"},
        // A key step names one of the game's keys.
        {R"({"steps": [{"key": "escape"}]})", "step 1 (key): key takes \"left\""},
        {R"({"steps": [{"key": 3}]})", "step 1 (key): key takes"},
        {R"({"steps": [{"key": "LEFT"}]})", "step 1 (key): key takes"},
        // A picture is a plain file name in the pictures folder, never a path.
        {R"({"steps": [{"picture": "../shot.png"}]})", "step 1 (picture): picture takes"},
        {R"({"steps": [{"picture": "/tmp/shot.png"}]})", "step 1 (picture)"},
        {R"({"steps": [{"picture": ".png"}]})", "step 1 (picture)"},
        {R"({"steps": [{"picture": "shot.bmp"}]})", "step 1 (picture)"},
        {R"({"steps": [{"picture": 3}]})", "step 1 (picture)"},
    };
    for (const auto& c : cases) {
        Result r = run(c.script);
        EXPECT_EQ(r.code, kScenarioMalformed) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " -> " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.script;
    }
}

// A script with bytes that are not UTF-8 runs with U+FFFD in their place, and
// whatever the dumps print is valid UTF-8: a map field of two-byte letters is
// cut between letters in the map's fault.
TEST(ScenarioScript, TextThatIsNotUtf8IsPrintedWithReplacements) {
    Result r = run(
        "{\"mode\": \"level\", \"assets\": {\"Maps/1\": \"1\\t\xff\\t1\"}, "
        "\"steps\": [{\"frames\": 2}, {\"dump\": {\"label\": \"a\xe9\", \"only\": [\"log\"]}}]}");
    ASSERT_EQ(r.code, kScenarioOk) << r.err;
    EXPECT_NE(r.err.find("not valid UTF-8"), std::string::npos) << r.err;
    EXPECT_TRUE(isValidUtf8(r.out)) << r.out;
    EXPECT_NE(r.out.find("\"label\":\"a\ufffd\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("field 2 is not an integer: \\\"\ufffd\\\""), std::string::npos) << r.out;

    Result letters = run(R"({"mode": "level", "level": 2,
        "assets": {"Maps/2": "1\ta\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\t1"},
        "steps": [{"frames": 2}, {"dump": {"label": "a", "only": ["log"]}}]})");
    ASSERT_EQ(letters.code, kScenarioOk) << letters.err;
    EXPECT_TRUE(isValidUtf8(letters.out)) << letters.out;
    EXPECT_NE(letters.out.find("integer: \\\"a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\\\"; "),
              std::string::npos)
        << letters.out;
}

// A step that cannot be carried out stops the run with exit code 1; the dumps
// made before it are kept.
TEST(ScenarioScript, FailingStepsExitOneNamingTheStep) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {R"({"steps": [{"dump": "a"}, {"until": "playing", "timeout": 0.5}]})",
         "step 2 (until): play was not unlocked within 30 frames"},
        {R"({"steps": [{"dump": "a"}, {"until": "playing"}, {"expect": {"state": "WIN"}}]})",
         "step 3 (expect): state is \"PLAYING\", expected \"WIN\""},
        {R"({"steps": [{"dump": "a"}, {"click": "NoSuchButton"}]})",
         "step 2 (click): no active button"},
        {R"({"assets": {"Maps/classic": "1\t1"},
             "steps": [{"dump": "a"}, {"seconds": 2}, {"swap": [[3, 3], [3, 4]]}]})",
         "step 3 (swap): no piece at 3,3"},
        {R"({"steps": [{"dump": "a"}, {"until": "playing"},
             {"set_board": ["0","0","0","0","0","0","0","0","0"]}]})",
         "step 3 (set_board): row 1"},
    };
    for (const auto& c : cases) {
        Result r = run(c.script);
        EXPECT_EQ(r.code, kScenarioFailed) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " -> " << r.err;
        EXPECT_EQ(r.out.rfind("{\"label\":\"a\"", 0), 0u) << r.out;
    }
}

// Dumps show the board as the grids hold it and the log lines and sounds
// since the dump before.
TEST(ScenarioScript, DumpsShowTheBoardAndWhatHappenedSinceTheLastDump) {
    Result r = run(R"({"assets": {"Maps/classic": "1\t1"},
        "steps": [{"seconds": 1.2}, {"dump": "first"}, {"frames": 1},
                  {"dump": {"label": "second", "only": ["board", "log"]}}]})");
    ASSERT_EQ(r.code, kScenarioOk) << r.err;
    std::istringstream lines(r.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_NE(first.find("\"label\":\"first\",\"frame\":73,\"time\":1.2167"), std::string::npos)
        << first;
    EXPECT_NE(first.find(R"(Map \"classic\": only 2 of 63 fields)"), std::string::npos) << first;
    EXPECT_EQ(second,
              "{\"label\":\"second\",\"frame\":74,\"time\":1.2333,\"board\":[\"# # # # # # "
              "#\",\"# # # # # # #\",\"# # # # # # #\",\"# # # # # # #\",\"# # # # # # "
              "#\",\"# # # # # # #\",\"# # # # # # #\",\"# # # # # # #\",\"# # # # # # "
              "#\"],\"log\":[]}");
}

// With a data folder the preferences outlive the run; without, every run
// starts from an empty store.
TEST(ScenarioScript, ADataFolderKeepsThePreferences) {
    fs::path dir = fs::temp_directory_path() / ("zs_scenario_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ostringstream out, err;
    int first = runScenario(R"({"prefs": {"LastLevel": 7, "DATA": "1,2", "LASTPOS": 1.5},
        "steps": [{"frames": 2}]})",
                            out, err, dir.string());
    EXPECT_EQ(first, kScenarioOk) << err.str();
    const char* check = R"({"steps": [{"frames": 1},
        {"expect": {"prefs": {"LastLevel": 7, "DATA": "1,2", "LASTPOS": 1.5, "MUSIC": null}}}]})";
    std::ostringstream out2, err2;
    EXPECT_EQ(runScenario(check, out2, err2, dir.string()), kScenarioOk) << err2.str();
    Result fresh = run(check);
    EXPECT_EQ(fresh.code, kScenarioFailed);
    EXPECT_NE(fresh.err.find("prefs is {\"LastLevel\":null"), std::string::npos) << fresh.err;
    fs::remove_all(dir);
}

// Picture steps hand their names to the taker in order and cost no frame
// (the dump after them prints what a run without a taker prints).
TEST(ScenarioScript, PictureStepsGoToTheTakerInOrder) {
    const std::string script = R"({"steps": [{"frames": 3}, {"picture": "a.png"},
        {"picture": "b-2.png"}, {"frames": 2}, {"dump": {"label": "end", "only": []}}]})";
    std::vector<std::string> taken;
    std::ostringstream out, err;
    int code = runScenario(script, out, err, std::nullopt, [&](const std::string& file) {
        taken.push_back(file);
        return true;
    });
    ASSERT_EQ(code, kScenarioOk) << err.str();
    EXPECT_EQ(taken, (std::vector<std::string>{"a.png", "b-2.png"}));
    EXPECT_EQ(run(script).out, out.str());

    std::ostringstream out2, err2;
    EXPECT_EQ(
        runScenario(script, out2, err2, std::nullopt, [](const std::string&) { return false; }),
        kScenarioFailed);
    EXPECT_NE(err2.str().find("step 2 (picture): the picture a.png could not be written"),
              std::string::npos)
        << err2.str();
}

TEST(ScenarioCommand, NeedsOneScriptPath) {
    std::string sim = "sim", missing = "/nonexistent/script.json", flag = "--fast";
    char* none[] = {sim.data()};
    EXPECT_EQ(runScenarioCommand(1, none), kScenarioMalformed);
    char* unreadable[] = {sim.data(), missing.data()};
    EXPECT_EQ(runScenarioCommand(2, unreadable), kScenarioMalformed);
    char* unknown[] = {sim.data(), flag.data(), missing.data()};
    EXPECT_EQ(runScenarioCommand(3, unknown), kScenarioMalformed);
}

}  // namespace
}  // namespace zs::test

// The classic game kept across starts: its snapshot survives the trip to
// JSON and back and deals the same board and numbers again; a save that
// cannot be read is refused with a log line and a new game is offered.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "board/board_pieces.h"
#include "modes/classic_rounds.h"
#include "modes/current_game.h"
#include "modes/saved_game.h"
#include "platform/engine/engine.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/board_rest.h"
#include "play/score_keeper.h"
#include "progress/confirm_prompt.h"
#include "session/game_session.h"
#include "session/stored_names.h"
#include "support/fresh_world.h"

namespace zs::test {
namespace {

using Json = nlohmann::ordered_json;

class ClassicSaveTest : public FreshWorldTest {
protected:
    // A classic play scene (or `scene`) with the tutorials done, its first
    // frame run after `before`.
    void startClassic(const std::string& scene = kPlayScene,
                      const std::function<void()>& before = {}) {
        driver_.reset();
        freshWorld();
        openScene(scene, Mode::Classic, 1, 7);
        PreferenceStore::current().setInt(kTutorialProgressKey, 4);
        if (before) before();
        d().frames(1);
    }
    static bool playing() {
        return ClassicRounds::instance && session().playState == PlayState::Playing;
    }
    bool until(const std::function<bool()>& done, int frames = 1200) {
        for (int i = 0; i < frames && !done(); ++i) d().frames(1);
        return done();
    }
    static ClassicRounds& rounds() { return *ClassicRounds::instance; }
};

// A game past its first rounds, with a bomb, a hidden row power and a magic
// piece on the board, is dealt again as it was on the next start.
TEST_F(ClassicSaveTest, ACapturedGameGoesThroughJsonAndIsDealtAgainAsItWas) {
    startClassic();
    ASSERT_TRUE(until(playing));
    BoardPieces board = captureBoardPieces();
    board[0][0] = {.type = 3, .power = power::kBomb, .marker = true};
    board[1][0].power = power::kRowClear;
    board[6][8] = {.type = piece::kMagic, .power = power::kMagic};
    std::string fault;
    ASSERT_TRUE(placeBoardPieces(board, fault)) << fault;
    for (int round = 1; round < 3; ++round) {
        ScoreKeeper::instance->showScore(round * ClassicRounds::kRoundScore);
        d().seconds(0.3f);
    }
    ASSERT_EQ(rounds().roundNumber, 3);
    CurrentGame::instance->score = 1234;
    ScoreKeeper::instance->showScore(1234);
    ASSERT_TRUE(until(boardAtRest));
    d().seconds(0.3f);  // the keeper looks at the board four times a second

    ClassicSnapshot saved = rounds().captureSnapshot();
    EXPECT_EQ(saved.round, 3);
    EXPECT_EQ(saved.target, 1650);
    // Round 3 has cleared its award animal, which scores on top.
    EXPECT_GE(saved.score, 1234);
    EXPECT_EQ(saved.board[0][0], (SlotPiece{.type = 3, .power = power::kBomb, .marker = true}));
    std::string json = classicSnapshotToJson(saved);
    auto read = classicSnapshotFromJson(json, fault);
    ASSERT_TRUE(read) << fault;
    EXPECT_EQ(*read, saved);
    // The keeper has stored it at rest, under its own key, leaving the rest.
    auto stored = readClassicSave();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, saved);
    EXPECT_EQ(PreferenceStore::current().getInt(kTutorialProgressKey), 4);

    // The next start, asked to continue, deals that game.
    startClassic(kPlayScene, [&] {
        PreferenceStore::current().setString(kClassicSaveKey, json);
        session().resumeClassic = true;
    });
    ASSERT_TRUE(until(playing));
    d().frames(2);
    ClassicSnapshot again = rounds().captureSnapshot();
    EXPECT_EQ(again, saved);
    EXPECT_EQ(rounds().roundText->text, "Round 3");
    EXPECT_EQ(rounds().targetText->text, "1650");
    EXPECT_EQ(ScoreKeeper::instance->scoreText->text, std::to_string(saved.score));
    EXPECT_EQ(CurrentGame::instance->score, saved.score);
    // Points scored now count on from there, not from the rounds passed.
    d().seconds(1);
    EXPECT_EQ(rounds().roundNumber, 3);
}

ClassicSnapshot sampleSnapshot() {
    ClassicSnapshot s;
    s.round = 2;
    s.target = 1100;
    s.score = 700;
    s.roundStart = 560;
    s.bonusAnimal = 4;
    s.awardAnimal = 1;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            s.cells[x][y] = 1;
            s.board[x][y] = {.type = (x + 2 * y) % 7};
        }
    return s;
}

TEST_F(ClassicSaveTest, AMalformedOrMismatchedSaveIsRefusedNamingTheFault) {
    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;
        const char* fault;
    };
    auto row = [](int r, const char* text) { return [r, text](Json& j) { j["board"][r] = text; }; };
    const Case cases[] = {
        {"not an object",
         [](Json& j) {
             j = Json::array({1, 2});
         },
         "not a JSON object"},
        {"another version", [](Json& j) { j["version"] = 2; }, "version 2"},
        {"no version", [](Json& j) { j.erase("version"); }, "\"version\" is missing"},
        {"round as text", [](Json& j) { j["round"] = "2"; }, "\"round\" is missing"},
        {"round 0", [](Json& j) { j["round"] = 0; }, "\"round\" is 0"},
        {"wrong target", [](Json& j) { j["target"] = 550; }, "target 550"},
        {"negative score", [](Json& j) { j["score"] = -5; }, "\"score\" is -5"},
        {"round above score", [](Json& j) { j["round_start"] = 900; }, "round starts above"},
        {"bonus animal 7", [](Json& j) { j["bonus_animal"] = 7; }, "\"bonus_animal\" is 7"},
        {"flag as number", [](Json& j) { j["awards_item"] = 1; }, "\"awards_item\""},
        {"eight rows", [](Json& j) { j["board"].erase(0); }, "board must be 9 rows"},
        {"six fields", row(0, "1 2 3 4 5 6"), "board row 1 must hold 7 fields"},
        {"unknown piece", row(2, "1 2 Q 4 5 6 0"), "board row 3 column 3"},
        {"unknown power", row(0, "1 2 3/7 4 5 6 0"), "board row 1 column 3"},
        {"hole over a cell", row(0, "# 2 3 4 5 6 0"), "disagree on the hole"},
        {"cells not numbers", [](Json& j) { j["cells"][0] = "a 1 1 1 1 1 1"; }, "cells row 1"},
    };
    std::string good = classicSnapshotToJson(sampleSnapshot());
    std::string fault;
    ASSERT_TRUE(classicSnapshotFromJson(good, fault)) << fault;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = Json::parse(good);
        c.spoil(j);
        fault.clear();
        EXPECT_FALSE(classicSnapshotFromJson(j.dump(), fault));
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
    EXPECT_FALSE(classicSnapshotFromJson("{\"version\": 1, ", fault));
    EXPECT_EQ(fault, "not a JSON object");

    // Stored, a bad save is one log line, no offer on home, and the classic
    // button deals a new game.
    startClassic(kHomeScene,
                 [] { PreferenceStore::current().setString(kClassicSaveKey, "{\"version\": 9}"); });
    d().frames(2);
    EXPECT_FALSE(ConfirmPrompt::instance->isOpen());
    int lines = 0;
    for (const std::string& l : Log::takeCaptured())
        lines += l.find("Saved classic game ignored (version 9") != std::string::npos;
    EXPECT_EQ(lines, 1);
    ASSERT_TRUE(d().click("ClassicModeButton"));
    ASSERT_TRUE(until(playing));
    EXPECT_EQ(rounds().roundNumber, 1);
    EXPECT_FALSE(PreferenceStore::current().hasKey(kClassicSaveKey));
}

}  // namespace
}  // namespace zs::test

/*
 * Checks how goal slots read their goals from the goal table, count the pieces offered to them and
 * win the level, and how a level's animal list is drawn from its goals. The fixture tests override
 * the table, start a level, run frames until play is unlocked, then offer or destroy pieces and
 * read the slots back. The table must be overridden before the start, because the slots are filled
 * during start-up. The last two tests call the list builder directly and need no scene.
 */
#include <algorithm>
#include <set>

#include "modes/modes_fixture.h"
#include "platform/services/random.h"
#include "platform/ui/widgets.h"
#include "session/action_log.h"
#include "session/game_session.h"

namespace zs::test {
namespace {

class GoalSlotTest : public ModesTest {};

TEST_F(GoalSlotTest, SlotShowsIconAndCounterAndTheTwentiethPieceCompletesIt) {
    // The code 3C20 gives type 3 and needed 20. Level 1 takes its clock from row 2, so the time on
    // row 1 can be 0.
    goalTable("1,3C20,,,,,0\n2,,,,,,60\n");
    start(1, 1);
    untilPlaying();
    GoalSlot& s = slot(0);
    ASSERT_TRUE(s.gameObject()->activeSelf());
    EXPECT_EQ(s.type, 3);
    EXPECT_EQ(s.needed, 20);
    ASSERT_TRUE(s.goalIcon && s.goalIcon->sprite);
    EXPECT_EQ(s.goalIcon->sprite->name, "4");  // the face of type 3
    EXPECT_EQ(s.countText->text, "0/20");
    EXPECT_FALSE(s.doneMark->gameObject()->activeSelf());

    // Type 2 matches no goal here, so the offer is refused and the counter does not move.
    EXPECT_FALSE(levelSetup().offerToGoals(loosePiece(2)));
    for (int i = 0; i < 19; ++i) {
        Piece* p = loosePiece(3);
        ASSERT_TRUE(levelSetup().offerToGoals(p));
        // An accepted piece is tied to the slot's icon.
        EXPECT_EQ(p->goalIcon.get(), s.goalIcon->gameObject());
    }
    EXPECT_EQ(s.countText->text, "19/20");
    EXPECT_FALSE(s.complete);
    EXPECT_FALSE(s.doneMark->gameObject()->activeSelf());
    EXPECT_EQ(session().playState, PlayState::Playing);

    // This is the only goal of the level, so completing it wins within the same call; no frame has
    // to run.
    ASSERT_TRUE(levelSetup().offerToGoals(loosePiece(3)));
    EXPECT_EQ(s.countText->text, "20/20");
    EXPECT_TRUE(s.complete);
    EXPECT_TRUE(s.doneMark->gameObject()->activeSelf());
    EXPECT_EQ(session().playState, PlayState::Won);
    // Counting goes on past the goal.
    ASSERT_TRUE(levelSetup().offerToGoals(loosePiece(3)));
    EXPECT_EQ(s.countText->text, "21/20");
}

TEST_F(GoalSlotTest, LevelOneTakesGoalsFromRowZeroAndTimeFromRowOne) {
    // The 7 on row 1 and the goals on row 2 are decoys: they would show up below if goals or time
    // came from the wrong row.
    goalTable("1,3C20,,1C5,,,7\n2,5C9,6C9,,,,45\n");
    start(1, 1);
    untilPlaying();
    EXPECT_EQ(slot(0).goalText(), "3C20");
    EXPECT_FALSE(slot(1).gameObject()->activeSelf());  // goal2 is empty
    EXPECT_EQ(slot(2).goalText(), "1C5");
    for (int i : {3, 4}) EXPECT_FALSE(slot(i).gameObject()->activeSelf()) << i;
    EXPECT_FLOAT_EQ(GameClock::instance->fullTime(), 45);
    EXPECT_EQ(session().loggedLevel, 1);
    // The start-up built the level's animal list from the same goals.
    ASSERT_EQ(gc().goalAnimals.size(), 4u);
    EXPECT_EQ(gc().goalAnimals[0], 3);
    EXPECT_EQ(gc().goalAnimals[1], 1);
    // The animal list is built from the visible animal goals: 3 and 1 first.
    std::vector<int> list = GoalSlot::animalsFromSlots(gc().goalPanel.get());
    // Two goals plus two drawn extras make four. The extras can vary, so only the goals in front
    // are checked.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], 3);
    EXPECT_EQ(list[1], 1);
}

TEST_F(GoalSlotTest, AMalformedRowCostsOnlyItsOwnLevelWhichPlaysForTheDefaultGoal) {
    // Row 3 is malformed (a lower-case separator). The clock of level N is
    // the time on row N + 1, so level 2 loses its clock and level 3 its goals.
    const std::string rows =
        "1,1C10,,,,,0\n2,2C12,,,,,30\n3,2c5,,,,,40\n4,4C14,,,,,44\n5,5C15,,,,,55\n6,,,,,,66\n";
    struct Case {
        int level;
        const char* goal;
        float clock;
        const char* logged;  // part of the one log line; nullptr: no line
    };
    const Case cases[] = {
        {1, "1C10", 30, nullptr},
        {2, "2C12", 120, "no clock for level 2 in the goal table (line 4 of the goal table"},
        {3, "0C30", 44, "Level 3: line 4 of the goal table is malformed (condition1"},
        {4, "4C14", 55, nullptr},
        {5, "5C15", 66, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        driver_.reset();
        Engine::get().reset();
        // log_ gathers lines over the whole test; without the clear, a line from one case would be
        // counted in the next.
        log_.clear();
        goalTable(rows);
        start(1, c.level);
        untilPlaying();
        EXPECT_EQ(slot(0).goalText(), c.goal);
        // Skips the one-digit type and the C, so "1C10" gives 10.
        EXPECT_EQ(slot(0).needed, std::stoi(std::string(c.goal).substr(2)));
        for (int i = 1; i < 5; ++i) EXPECT_FALSE(slot(i).gameObject()->activeSelf()) << i;
        EXPECT_FLOAT_EQ(GameClock::instance->fullTime(), c.clock);
        std::vector<std::string> table;
        for (const std::string& l : logLines())
            if (l.find("goal table") != std::string::npos) table.push_back(l);
        if (!c.logged) {
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty vector.
            EXPECT_TRUE(table.empty()) << table.front();
        } else {
            ASSERT_EQ(table.size(), 1u);
            EXPECT_NE(table[0].find(c.logged), std::string::npos) << table[0];
        }
        // The default goal is one the level's animal list can meet.
        EXPECT_EQ(gc().goalAnimals.front(), std::stoi(std::string(c.goal).substr(0, 1)));
    }
}

TEST_F(GoalSlotTest, OnlyTheFirstOfTwoSlotsWithTheSameAnimalCounts) {
    goalTable("1,2C3,2C3,,,,0\n2,,,,,,60\n");
    start(1, 1);
    untilPlaying();
    // An offer stops at the first slot of the type, even when that slot is already full: five
    // offers give 5 and 0, not 3 and 2.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(levelSetup().offerToGoals(loosePiece(2)));
    EXPECT_EQ(slot(0).counted, 5);
    EXPECT_EQ(slot(1).counted, 0);
    EXPECT_EQ(slot(1).countText->text, "0/3");
    EXPECT_EQ(session().playState, PlayState::Playing);  // the second goal never completes
}

TEST_F(GoalSlotTest, MagicPieceCountsForTheFrozenGoalAndSpecialEventsCountWithoutATypeTest) {
    goalTable("1,0C5,8C2,7C1,,,0\n2,,,,,,60\n");
    start(1, 1);
    untilPlaying();
    // The roles follow the type in the goal code, not the slot order: 7C1 in slot 2 is the layered
    // goal and 8C2 in slot 1 the frozen one.
    EXPECT_EQ(levelSetup().layeredGoal.get(), &slot(2));
    EXPECT_EQ(levelSetup().frozenGoal.get(), &slot(1));
    ASSERT_TRUE(levelSetup().offerToGoals(loosePiece(piece::kMagic)));
    EXPECT_EQ(slot(1).countText->text, "1/2");
    // No piece is passed, so there is no type to compare; one call is enough for 7C1. The other
    // two goals are still short, so play goes on.
    slot(2).countSpecial();
    EXPECT_TRUE(slot(2).complete);
    EXPECT_EQ(session().playState, PlayState::Playing);
}

TEST_F(GoalSlotTest, APieceDestroyedOnTheBoardCountsAndFliesToItsIcon) {
    goalTable("1,0C50,1C50,2C50,,,0\n2,,,,,,60\n");
    start(1, 1);
    untilPlaying();
    Piece* p = at(3, 0);
    ASSERT_NE(p, nullptr);
    const int type = 1;
    // Forcing the type makes it certain which slot has to count. Goals of 50 keep the level from
    // being won meanwhile.
    p->data.type = type;
    // The reference turns false when the piece is destroyed, which the raw pointer could not show.
    Ref<Piece> piece(p);
    p->startDestruction();
    d().seconds(0.4f);
    EXPECT_EQ(slot(type).counted, 1);
    for (int i = 0; i < 3; ++i) {
        if (i != type) {
            EXPECT_EQ(slot(i).counted, 0) << i;
        }
    }
    EXPECT_FALSE(piece);  // removed once counted
    EXPECT_NE(Engine::get().find("PieceBreakEffect(Clone)"), nullptr);
}

TEST(AnimalListTest, TwoAnimalGoalsGiveFourKindsWithTwoDifferentExtras) {
    Random::seed(7);
    std::set<int> extrasSeen;
    for (int i = 0; i < 300; ++i) {
        std::vector<int> list = GoalSlot::animalsFromGoals({2, 5});
        ASSERT_EQ(list.size(), 4u);
        EXPECT_EQ(list[0], 2);
        EXPECT_EQ(list[1], 5);
        ASSERT_NE(list[2], list[3]);
        for (int extra : {list[2], list[3]}) {
            EXPECT_TRUE(extra >= 0 && extra <= 6 && extra != 2 && extra != 5) << extra;
            extrasSeen.insert(extra);
        }
    }
    // 300 draws from a fixed seed must bring up each of the five kinds that are not goals.
    EXPECT_EQ(extrasSeen, (std::set<int>{0, 1, 3, 4, 6}));
}

TEST(AnimalListTest, RepeatsAreKeptAndSixKindsLeaveOneExtra) {
    struct Case {
        std::vector<int> goals;
        size_t size;
    };
    // No goals give 0 + 2 entries and a repeated goal 2 + 2. Six different goals leave only kind 6
    // to add, so the list ends at 7.
    for (const Case& c : {Case{{}, 2}, Case{{4, 4}, 4}, Case{{0, 1, 2, 3, 4, 5}, 7}}) {
        std::vector<int> list = GoalSlot::animalsFromGoals(c.goals);
        ASSERT_EQ(list.size(), c.size);
        EXPECT_TRUE(std::equal(c.goals.begin(), c.goals.end(), list.begin()));
        std::set<int> extras(list.begin() + static_cast<long>(c.goals.size()), list.end());
        // A set drops repeats, so a full count means the extras differ from each other.
        EXPECT_EQ(extras.size(), c.size - c.goals.size());
    }
}

}  // namespace
}  // namespace zs::test

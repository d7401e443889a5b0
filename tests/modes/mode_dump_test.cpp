/*
 * Checks the JSON fields dumped for each mode: the visible goals in level mode, and in classic
 * mode the round's values with the analytics events recorded since the previous dump.
 */
#include "modes/mode_dump.h"

#include "modes/modes_fixture.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

class ModeDumpTest : public ModesTest {};

TEST_F(ModeDumpTest, LevelModeDumpsTheVisibleGoalsInOfferOrder) {
    // The empty second condition leaves no gap in the list: slots 0 and 2 become its first and
    // second entries.
    goalTable("1,3C20,,1C5,,,0\n2,,,,,,60\n");
    start(1, 1);
    untilPlaying();
    levelSetup().offerToGoals(loosePiece(1));
    nlohmann::json dump = dumpModeFields();
    EXPECT_EQ(dump["goals"], nlohmann::json::parse(R"([
        {"type": 3, "cur": 0, "max": 20, "iswin": false},
        {"type": 1, "cur": 1, "max": 5, "iswin": false}])"));
    EXPECT_FALSE(dump.contains("round"));
}

TEST_F(ModeDumpTest, ClassicModeDumpsTheRoundAndTheEventsSinceTheLastDump) {
    start(0, 0);
    untilPlaying();
    // Kept in a variable because dumping uses up the events; a second call would no longer contain
    // StartClassic.
    nlohmann::json dump = dumpModeFields();
    EXPECT_EQ(dump["round"], 1);
    EXPECT_EQ(dump["target"], 550);
    EXPECT_EQ(dump["bonus_animal"], rounds().bonusAnimal);
    EXPECT_EQ(dump["award_animal"], rounds().awardAnimal);
    EXPECT_EQ(dump["award_item"], false);
    EXPECT_EQ(dump["events"], nlohmann::json::parse(R"([{"name": "StartClassic", "data": null}])"));
    Analytics::customEvent(kAdEvent, {{kAdShownField, "UI"}});
    EXPECT_EQ(dumpModeFields()["events"],
              nlohmann::json::parse(R"([{"name": "Ads", "data": {"showAds": "UI"}}])"));
    // With nothing recorded since the last call, the field is an empty array and not absent.
    EXPECT_EQ(dumpModeFields()["events"], nlohmann::json::array());
}

}  // namespace
}  // namespace zs::test

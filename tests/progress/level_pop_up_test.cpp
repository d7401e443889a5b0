#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "modes/goal_slot.h"
#include "modes/level_setup.h"
#include "modes/win_panel.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "progress/level_pop_up.h"
#include "progress/map_marker_spot.h"
#include "tests/progress/map_fixture.h"

namespace zs::test {

namespace {

// A goal as a player reads it: the picture's name and the count.
struct ShownGoal {
    std::string icon;
    std::string count;
    bool operator==(const ShownGoal&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShownGoal& g) {
    return out << g.icon << " x" << g.count;
}

std::string imageName(const Ref<Image>& image) {
    return image && image->sprite ? image->sprite->name : "";
}

// A world picture's rectangle on the map as it is drawn this frame.
MapRect drawnRect(GameObject* o) {
    auto* r = o->getComponent<SpriteRenderer>();
    if (!r || !r->sprite) return {{0, 0}, {0, 0}};
    Vec2 half = r->sprite->worldSize() * 0.5f;
    Vec3 scale = o->transform().lossyScale();
    Vec2 at = o->transform().position().xy();
    return {{at.x - half.x * scale.x, at.y - half.y * scale.y},
            {at.x + half.x * scale.x, at.y + half.y * scale.y}};
}

}  // namespace

class LevelPopUpTest : public MapTest {
protected:
    // The goals and the clock the play screen starts the level with.
    void playLevel(int level) {
        auto record = std::make_shared<LevelRecord>();
        record->level = level;
        record->name = std::to_string(level);
        session().chosenLevel = record;
        session().mode = Mode::Level;
        prefs().setInt(kTutorialProgressKey, 4);
        Engine::get().loadScene(kPlayScene);
        d().frames(3);
    }
    std::vector<ShownGoal> playGoals() {
        std::vector<ShownGoal> out;
        for (const Ref<GoalSlot>& slot : LevelSetup::instance->goalSlots)
            if (slot && slot->gameObject()->activeInHierarchy())
                out.push_back({imageName(slot->goalIcon), std::to_string(slot->needed)});
        return out;
    }
    std::vector<ShownGoal> popUpGoals() {
        std::vector<ShownGoal> out;
        for (const auto& g : popUp().getComponent<LevelPopUp>()->goals)
            if (g.place->activeSelf()) out.push_back({imageName(g.icon), g.count->text});
        return out;
    }
    std::string popUpText(const std::string& name) {
        return popUp().transform().find(name)->gameObject()->getComponent<Text>()->text;
    }
};

// The pop-up tells the goals and the clock the play screen then starts the
// level with: animals, layered and frozen goals, and a level whose row the
// table lacks (the default goal and the fallback clock).
TEST_F(LevelPopUpTest, ThePopUpShowsTheGoalsAndClockThePlayScreenStartsWith) {
    struct Case {
        int level;
        std::vector<ShownGoal> goals;
        std::string clock;
        bool dropRow = false;
    };
    const std::vector<Case> cases = {
        {1, {{"3", "22"}}, "Time: 0:35"},
        {16, {{"1", "15"}, {"3", "15"}, {"goal_layered", "5"}}, "Time: 1:45"},
        {29, {{"2", "90"}, {"goal_layered", "3"}, {"goal_frozen", "2"}}, "Time: 1:00"},
        {7, {{"1", "30"}}, "Time: 2:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        ResourceStore::shared().clearOverrides();
        if (c.dropRow) {
            std::string table = *ResourceStore::shared().loadTable(kGoalTableAsset), kept;
            for (size_t at = 0; at < table.size();) {
                size_t end = table.find('\n', at);
                std::string line = table.substr(at, end == std::string::npos ? end : end - at + 1);
                if (line.rfind(std::to_string(c.level) + ",", 0) != 0 &&
                    line.rfind(std::to_string(c.level + 1) + ",", 0) != 0)
                    kept += line;
                at = end == std::string::npos ? table.size() : end + 1;
            }
            ResourceStore::shared().setOverride(kGoalTableAsset, kept);
        }
        playLevel(c.level);
        EXPECT_EQ(playGoals(), c.goals);
        openMap({{c.level, {false, 0, 0}}});
        camera().showPopUp(session().records[size_t(c.level - 1)]);
        d().frames(1);
        EXPECT_EQ(popUpGoals(), c.goals);
        EXPECT_EQ(popUpText("Clock"), c.clock);
        EXPECT_EQ(popUpText("LevelNumber"), "Level " + std::to_string(c.level));
        for (const auto& g : popUp().getComponent<LevelPopUp>()->goals)
            if (g.place->activeSelf()) EXPECT_TRUE(g.count->fits());
    }
    ResourceStore::shared().clearOverrides();
}

// The star rule the pop-up states is the one the win panel rates with.
TEST_F(LevelPopUpTest, TheStatedStarRuleIsTheWinPanels) {
    openMap({});
    camera().showPopUp(session().records[0]);
    const std::string rule = popUpText("StarRule");
    EXPECT_NE(rule.find("3 stars: win with more than 66% of the time left"), std::string::npos);
    EXPECT_NE(rule.find("2 stars: more than 33%"), std::string::npos);
    EXPECT_NE(rule.find("1 star: any win"), std::string::npos);
    struct Case {
        double left;
        int stars;
    };
    for (Case c :
         {Case{1.2, 3}, Case{0.661, 3}, Case{0.66, 2}, Case{0.331, 2}, Case{0.33, 1}, Case{0.0, 1}})
        EXPECT_EQ(WinPanel::starsFor(c.left), c.stars) << c.left;
}

TEST_F(LevelPopUpTest, TheBackButtonGoesHomeOnceThePopUpIsClosed) {
    openMap({{3, {false, 1, 10}}});
    tapLevel(1);
    ASSERT_TRUE(popUp().activeSelf());
    // The dimmed map under the pop-up takes no taps, its home button neither.
    d().tap({46, 754});
    d().frames(2);
    EXPECT_EQ(Engine::get().sceneName(), kMapScene);
    ASSERT_TRUE(d().click("CloseButton"));
    // Fixed on the screen wherever the map is scrolled.
    showButton(60);
    d().tap({46, 754});
    d().frames(2);
    EXPECT_EQ(Engine::get().sceneName(), kHomeScene);
}

// The marker's pin, through its whole bob, covers no level button (face and
// stars), on the first level, the turns of the road and the last level.
TEST_F(LevelPopUpTest, TheMarkerCoversNoLevelButton) {
    std::map<int, SavedLevel> won;
    for (int level = 1; level <= 100; ++level) won[level] = {false, 3, 100};
    openMap(won);
    GameObject* pin = camera().mapMarker->transform().find("Bob/Pin")->gameObject();
    for (int level : {1, 2, 5, 10, 12, 50, 75, 99, 100}) {
        SCOPED_TRACE("level " + std::to_string(level));
        tapLevel(level);
        ASSERT_TRUE(d().click("CloseButton"));
        for (int frame = 0; frame < 75; ++frame) {
            d().frames(1);
            const MapRect marker = drawnRect(pin);
            for (int other = 1; other <= 100; ++other) {
                GameObject* b = button(other);
                for (int part : {0, 2, 3, 4}) {
                    GameObject* o = b->transform().getChild(part)->gameObject();
                    ASSERT_FALSE(marker.overlaps(drawnRect(o)))
                        << "over level " << other << " part " << part << " at frame " << frame;
                }
            }
        }
        EXPECT_TRUE(pin->activeInHierarchy());
    }
}

}  // namespace zs::test

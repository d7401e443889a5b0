/*
 * Gives the map tests a headless world in which the level map can be opened on chosen saved
 * progress. A test writes its preferences first, then calls openMap, which stores the progress
 * string, loads the map scene and runs frames until the buttons are there. The helpers that reach
 * buttons, camera, pop-up and marker go through static instances, so they need a drawn map.
 */
#pragma once

#include "session/game_session.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/render/camera.h"
#include "platform/store/preference_store.h"
#include "progress/map_button_drawer.h"
#include "progress/map_camera.h"
#include "progress/map_scroll_view.h"
#include "progress/progress.h"
#include "session/stored_names.h"
#include "support/fresh_world.h"

namespace zs::test {

// One saved level: what the progress string holds for it.
struct SavedLevel {
    bool locked = true;
    int stars = 0;
    int best = 0;
};

// Runs the level map headless on a progress string made from a few levels
// (every other level locked with nothing earned, level 1 open).
class MapTest : public FreshWorldTest {
protected:
    void SetUp() override {
        FreshWorldTest::SetUp();
        // Starting on an empty scene lets a test set preferences and session values before the map
        // reads them.
        driver_ = std::make_unique<HeadlessDriver>(RuntimeOptions{
            .dataDir = std::nullopt, .persistent = false, .seed = 1, .firstScene = kEmptyScene});
        driver_->frames(1);
    }

    // Each level gives four fields, each followed by a comma. With only {2, {false, 1, 10}} the
    // text begins "False,0,0,0,False,1,10,0,True,0,0,0,". An entry for level 1 replaces its open
    // default.
    static std::string progress(const std::map<int, SavedLevel>& levels) {
        std::string text;
        for (int level = 1; level <= 101; ++level) {
            SavedLevel s = level == 1 ? SavedLevel{false, 0, 0} : SavedLevel{};
            if (auto it = levels.find(level); it != levels.end()) s = it->second;
            text += std::string(s.locked ? "True" : "False") + "," + std::to_string(s.stars) + "," +
                    std::to_string(s.best) + ",0,";
        }
        return text;
    }

    PreferenceStore& prefs() { return PreferenceStore::current(); }

    // Stores the progress as a returning player's and opens the map.
    void openMap(const std::map<int, SavedLevel>& levels) {
        prefs().setInt(kFirstRunKey, 1);
        prefs().setString(kProgressKey, progress(levels));
        openMap();
    }
    void openMap() {
        Engine::get().loadScene(kMapScene);
        untilDrawn();
    }
    void untilDrawn() {
        // When a map is reopened, these frames let the new scene take over before drawn() is
        // asked, as the old map could still answer it.
        d().frames(2);
        for (int i = 0; i < 400 && !drawn(); ++i) d().frames(1);
        // A fatal assertion leaves only this helper; the calling test records the failure and runs
        // on.
        ASSERT_TRUE(drawn());
    }
    bool drawn() const {
        Progress* loader = Progress::instance.get();
        return loader && loader->buttons.size() == 100 && loader->buttons[99] &&
               !Engine::get().find("MapLoading");
    }

    // Levels count from 1 and the list from 0, so level must be 1 to 100.
    GameObject* button(int level) { return Progress::instance->buttons[level - 1].get(); }
    MapCamera& camera() { return *MapCamera::instance; }
    GameObject& popUp() { return *camera().levelPopUp; }
    Vec3 cameraPos() { return camera().transform().position(); }
    Vec3 markerPos() { return camera().mapMarker->transform().position(); }

    // Scrolls the map so that the level's button is in the middle.
    void showButton(int level) {
        auto* scroll = Engine::get().findObjectOfType<MapScrollView>();
        scroll->scrollTo(camera().containerYFor(button(level)->transform().position().y));
        d().frames(1);
    }
    Vec2 screenOf(int level) {
        return Camera::main()->worldToScreenPoint(button(level)->transform().position()).xy();
    }
    void tapLevel(int level) {
        // Scrolling comes first because the tap point is computed from where the button lies on
        // the screen at that moment.
        showButton(level);
        d().tap(screenOf(level));
    }
};

}  // namespace zs::test

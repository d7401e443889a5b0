/*
 * Builds the scene used by the mode tests and implements their shared helpers. goalTable and map
 * place text in the shared resource store, start opens the scene by its registered name, and
 * untilPlaying runs it up to the point where play is unlocked. Overrides therefore come before
 * start.
 */
#include "modes/modes_fixture.h"
#include "session/game_session.h"

#include "platform/render/camera.h"
#include "scenes/board_templates.h"
#include "scenes/play_control_objects.h"
#include "scenes/play_mode_objects.h"
#include "session/action_log.h"
#include "session/stored_names.h"

namespace zs::test {

namespace {

// The play scene as its builder makes it, with the modes' objects asked for
// again (they are built once).
void buildModesPlayScene() {
    Engine::Batch batch;
    GameObject* cameraObject = Engine::get().createObject("Main Camera");
    cameraObject->transform().setLocalPosition({0, 0, -10});
    auto* camera = cameraObject->addComponent<Camera>();
    camera->orthographicSize = 4.8f;
    Camera::setMain(camera);
    buildBoardObjects();
    buildPlayControlObjects();
    buildPlayModeObjects();
}

// A global object, so the name is registered before the tests run.
SceneRegistration modesScene("ModesPlayScene", buildModesPlayScene);

}  // namespace

void ModesTest::SetUp() {
    FreshWorldTest::SetUp();
    // Drops events left from earlier, so a test sees only its own; the same is done after
    // tear-down.
    Analytics::takeEvents();
}

void ModesTest::TearDown() {
    FreshWorldTest::TearDown();
    Analytics::takeEvents();
}

void ModesTest::goalTable(const std::string& rows) {
    ResourceStore::shared().setOverride(
        kGoalTableAsset, "id,condition1,condition2,condition3,condition4,condition5,time\n" + rows);
}

void ModesTest::map(const std::string& name, const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& r : rows) {
        // Each character is one code and tabs separate them: "151" becomes 1, 5 and 1 in three
        // columns.
        for (size_t i = 0; i < r.size(); ++i) {
            if (i) text += '\t';
            text += r[i];
        }
        text += '\n';
    }
    ResourceStore::shared().setOverride("Maps/" + name, text);
}

void ModesTest::start(int mode, int level,
                      const std::vector<std::pair<std::string, int>>& intPrefs) {
    openScene("ModesPlayScene", Mode(mode), level);
    if (session().mode == Mode::Classic) session().chosenLevel->name = "classic";
    for (const auto& [key, value] : intPrefs) PreferenceStore::current().setInt(key, value);
    driver_->frames(1);
}

void ModesTest::untilPlaying() {
    // The limit of 300 frames turns a start-up that never finishes into a failure. A failed ASSERT
    // leaves only this helper, and the calling test carries on.
    for (int i = 0; i < 300 && session().playState != PlayState::Playing; ++i) d().frames(1);
    ASSERT_EQ(session().playState, PlayState::Playing);
}

Piece* ModesTest::loosePiece(int type) {
    GameObject* o = Engine::get().createObject("LoosePiece");
    auto* j = o->addComponent<Piece>();
    j->data.type = type;
    return j;
}

std::vector<std::string> ModesTest::logLines() {
    // Moves newly captured lines into log_, so callers get everything gathered so far.
    for (auto& l : Log::takeCaptured()) log_.push_back(l);
    return log_;
}

}  // namespace zs::test

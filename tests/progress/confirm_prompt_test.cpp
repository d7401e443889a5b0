// The confirm panel asks before each action that loses the player's game:
// No and the back key keep everything as it was, Yes does the action.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "modes/classic_rounds.h"
#include "modes/saved_game.h"
#include "platform/engine/engine.h"
#include "platform/services/application.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "play/turn_controller.h"
#include "progress/confirm_prompt.h"
#include "session/game_session.h"
#include "session/stored_names.h"
#include "support/fresh_world.h"

#include <unistd.h>

namespace zs::test {
namespace {

// Each test here depends on the confirm panel's static instance, the running clock and the
// application's quit request. The helpers gather the waits and checks on them that the tests
// share.
class ConfirmPromptTest : public FreshWorldTest {
protected:
    void TearDown() override {
        // Application keeps the quit request in static state, so a test that answered Yes to
        // quitting would otherwise leave it set for the next one.
        Application::reset();
        FreshWorldTest::TearDown();
    }
    // Stops on the first frame in the Playing state and gives up after 1200 frames. Callers assert
    // the result, since a click on the pause button means nothing before then.
    bool untilPlaying() {
        for (int i = 0; i < 1200 && session().playState != PlayState::Playing; ++i) d().frames(1);
        return session().playState == PlayState::Playing;
    }
    static ConfirmPrompt& prompt() { return *ConfirmPrompt::instance; }
    // The state, the visible panel and the stopped time must all agree; a missing clock counts as
    // not paused instead of being dereferenced.
    static bool paused() {
        GameClock* clock = GameClock::instance.get();
        return session().playState == PlayState::Paused && clock &&
               clock->pausePanel->activeSelf() && Time::timeScale() == 0;
    }
};

// One row of the table below. The texts are compared whole, and untouched and done are separate
// checks because one is not always the opposite of the other: a paused game that is not on the
// home screen satisfies only the first.
struct Action {
    const char* name;
    const char* scene;
    Mode mode;
    // Brings the screen up and asks; the panel is open after it.
    std::function<void(HeadlessDriver&)> ask;
    const char* question;
    const char* yes;
    // True while nothing has been done.
    std::function<bool()> untouched;
    // True once the action has been done (frames may be run first).
    std::function<bool()> done;
};

TEST_F(ConfirmPromptTest, EachActionThatLosesTheGameAsksFirst) {
    // The returned callable keeps the pointer and not a copy of the text, which holds because the
    // names passed are string literals.
    auto click = [](const char* name) {
        return [name](HeadlessDriver& d) { EXPECT_TRUE(d.click(name)) << name; };
    };
    auto onHome = [] { return Engine::get().sceneName() == kHomeScene; };
    auto quit = [] { return Application::isQuitRequested(); };
    auto notQuit = [] { return !Application::isQuitRequested(); };
    auto restarted = [] { return session().playState == PlayState::Starting; };
    const Action actions[] = {
        {"exit button", kHomeScene, Mode::Level, click("ExitButton"), "Quit the game?", "Yes",
         notQuit, quit},
        {"back key on home", kHomeScene, Mode::Level, [](HeadlessDriver& d) { d.back(); },
         "Quit the game?", "Yes", notQuit, quit},
        {"pause panel home", kPlayScene, Mode::Level, click("HomeButton"),
         "Leave this game? Your progress in this level will be lost.", "Leave", paused, onHome},
        {"pause panel restart", kPlayScene, Mode::Level, click("RestartButton"),
         "Start this level again?", "Yes", paused, restarted},
        {"classic pause home", kPlayScene, Mode::Classic, click("HomeButton"), "Leave this game?",
         "Leave", paused, onHome},
        {"classic pause home, game saved", kPlayScene, Mode::Classic,
         [](HeadlessDriver& d) {
             // The save is written before the click, while the game is paused. This case differs
             // from the one above it only in that save, so the save alone accounts for the longer
             // question.
             ClassicSnapshot played = ClassicRounds::instance->captureSnapshot();
             played.score = 120;
             writeClassicSave(played);
             EXPECT_TRUE(d.click("HomeButton"));
         },
         "Leave this game? It is saved: continue it from the home screen.", "Leave", paused,
         onHome},
        {"classic pause restart", kPlayScene, Mode::Classic, click("RestartButton"),
         "Start a new classic game? This one will be lost.", "Yes", paused, restarted},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        // Each case ends by quitting, changing scene or restarting, so the next one gets a new
        // world. The old driver goes first, before the state it ran on is renewed.
        driver_.reset();
        freshWorld();
        Application::reset();
        openScene(a.scene, a.mode, 1);
        d().frames(2);
        PreferenceStore::current().setInt(kTutorialProgressKey, 4);
        if (std::string(a.scene) == kPlayScene) {
            ASSERT_TRUE(untilPlaying());
            ASSERT_TRUE(d().click("PauseButton"));
        }
        // No, then the back key: the panel closes and nothing changes.
        for (bool byKey : {false, true}) {
            // The question is asked once for No and once for the back key in the same world, so
            // the second round also shows that No left the button working.
            a.ask(d());
            // The instance is tested first because prompt() dereferences it.
            ASSERT_TRUE(ConfirmPrompt::instance && prompt().isOpen());
            EXPECT_EQ(prompt().questionText->text, a.question);
            EXPECT_EQ(prompt().yesText->text, a.yes);
            if (byKey)
                d().back();
            else
                ASSERT_TRUE(d().click(kConfirmNoButton));
            // A scene change or restart set off by mistake may need some frames to show, so the
            // checks wait for three.
            d().frames(3);
            EXPECT_FALSE(prompt().isOpen());
            EXPECT_TRUE(a.untouched()) << (byKey ? "back key" : "No");
            EXPECT_FALSE(a.done()) << (byKey ? "back key" : "No");
        }
        a.ask(d());
        ASSERT_TRUE(d().click(kConfirmYesButton));
        d().frames(3);
        EXPECT_TRUE(a.done());
    }
}

// A level game left by quitting the program starts again, and the next start
// says so once; a game left through its own buttons leaves nothing to tell.
TEST_F(ConfirmPromptTest, ALevelGameLeftByQuittingIsToldOfOnTheNextStart) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("zooswap-unfinished-" + std::to_string(getpid()));
    // Stands for one start of the program. The world and the driver are new each time, while the
    // persistent store in the same directory carries over what the run before it left.
    auto run = [&](const char* scene) {
        driver_.reset();
        freshWorld();
        auto record = std::make_shared<LevelRecord>();
        record->level = 7;
        session().chosenLevel = record;
        session().mode = Mode::Level;
        // The driver opens the first scene itself, so the chosen level and the mode are set before
        // it is built.
        driver_ = std::make_unique<HeadlessDriver>(RuntimeOptions{
            .dataDir = dir.string(), .persistent = true, .seed = 1, .firstScene = scene});
        PreferenceStore::current().setInt(kTutorialProgressKey, 4);
        d().frames(2);
    };
    for (bool leftByButton : {false, true}) {
        SCOPED_TRACE(leftByButton ? "left by the home button" : "left by quitting");
        // The second pass must not find what the first one stored.
        fs::remove_all(dir);
        run(kPlayScene);
        ASSERT_TRUE(untilPlaying());
        if (leftByButton) {
            ASSERT_TRUE(d().click("PauseButton"));
            ASSERT_TRUE(d().click("HomeButton"));
            ASSERT_TRUE(d().click(kConfirmYesButton));
            d().frames(3);
            ASSERT_EQ(Engine::get().sceneName(), kHomeScene);
        }
        run(kHomeScene);  // the program ends and starts again
        if (leftByButton) {
            EXPECT_FALSE(prompt().isOpen());
            continue;
        }
        ASSERT_TRUE(prompt().isOpen());
        EXPECT_EQ(prompt().questionText->text,
                  "Your last game of level 7 was not finished; it starts again.");
        // The notice reuses the confirm panel but offers nothing to refuse, so only the Yes button
        // is shown and it just closes the panel.
        EXPECT_FALSE(prompt().noButton->activeSelf());
        ASSERT_TRUE(d().click(kConfirmYesButton));
        EXPECT_FALSE(prompt().isOpen());
        run(kHomeScene);
        EXPECT_FALSE(prompt().isOpen()) << "told once";
    }
    // The driver is dropped before its data directory is deleted, so that no running store still
    // uses the files.
    driver_.reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zs::test

#include "scenes/interface_dump.h"
#include "session/game_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "items/item_bar.h"
#include "modes/classic_rounds.h"
#include "modes/level_setup.h"
#include "modes/saved_game.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/render/camera.h"
#include "platform/resources/resource_store.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "play/score_keeper.h"
#include "play/turn_controller.h"
#include "progress/confirm_prompt.h"
#include "progress/map_camera.h"
#include "services/reward_screen.h"
#include "services/rewarded_ad_offer.h"
#include "session/level_record.h"
#include "session/stored_names.h"
#include "support/fresh_world.h"
#include "tutorial/tutorial.h"

namespace zs::test {
namespace {

using Json = nlohmann::ordered_json;

// Layout faults the game still has, by screen and element path ("screen:
// path"). An entry that no longer shows up fails the test, so the list
// shrinks as they are mended. None is left that this check can see; the
// tutorial's dimming is an interface layer and so is drawn over the world
// pictures it means to leave bright (the light circles, the finger), which
// the interface walk does not cover.
const std::vector<std::string> kKnownFaults = {};

// A screen of the game, reached from a fresh start.
struct Screen {
    std::string name;
    const char* scene;
    Mode mode;
    int level;
    std::map<std::string, int> prefs;
    // Brings the screen up once the scene has started.
    std::function<bool(HeadlessDriver&)> reach;
};

bool runUntil(HeadlessDriver& d, const std::function<bool()>& done, float seconds = 20) {
    for (int i = 0; i < int(seconds * 60); ++i) {
        if (done()) return true;
        d.frames(1);
    }
    return done();
}

bool untilPlaying(HeadlessDriver& d) {
    return runUntil(d, [] { return session().playState == PlayState::Playing; });
}

bool show(const Ref<GameObject>& o) {
    if (!o) return false;
    o->setActive(true);
    return true;
}

// The new-item showcase of the item a level introduces, its text shown.
std::function<bool(HeadlessDriver&)> showcase() {
    return [](HeadlessDriver& d) {
        return runUntil(d, [] {
            LevelSetup* s = LevelSetup::instance.get();
            return s && s->showcaseText && s->showcaseText->gameObject()->activeInHierarchy();
        });
    };
}

Vec2 screenOf(GameObject* o) {
    Vec3 s = Camera::main()->worldToScreenPoint(o->transform().position());
    return {s.x, s.y};
}

// Plays the guided swap of the tutorial's present step.
bool guidedSwap(HeadlessDriver& d) {
    if (!runUntil(d, [] { return Tutorial::instance && Tutorial::instance->playerTurn; }))
        return false;
    Tutorial& g = *Tutorial::instance;
    if (!g.guidedFirst || !g.guidedSecond) return false;
    int step = g.currentStep;
    Vec2 a = screenOf(g.guidedFirst.get()), b = screenOf(g.guidedSecond.get());
    d.press(a);
    d.hold(b);
    d.release(b);
    return runUntil(d, [&] { return Tutorial::instance->currentStep == step + 1; });
}

// The tutorial with its bubble up at tour talk `talk` (after both swaps).
std::function<bool(HeadlessDriver&)> tourTalk(int talk) {
    return [talk](HeadlessDriver& d) {
        if (!guidedSwap(d) || !guidedSwap(d)) return false;
        for (int t = 0;; ++t) {
            if (!runUntil(d, [&] {
                    return Tutorial::instance->talkStep == t && Tutorial::instance->playerTurn;
                }))
                return false;
            if (t == talk) return true;
            bool answers = runUntil(d, [] {
                Tutorial& g = *Tutorial::instance;
                Button* b = g.talkPanel ? g.talkPanel->getComponent<Button>() : nullptr;
                return b && b->interactable && g.talkPanel->activeInHierarchy();
            });
            if (!answers || !d.click("TalkPanel")) return false;
            d.frames(1);
        }
    };
}

const std::map<std::string, int> kTutorialsDone = {{kTutorialProgressKey, 4}};
const std::map<std::string, int> kNoTutorial = {};

std::vector<Screen> screens() {
    auto playing = [](HeadlessDriver& d) { return untilPlaying(d); };
    auto paused = [](HeadlessDriver& d) { return untilPlaying(d) && d.click("PauseButton"); };
    // The settings panel, opened from a screen's settings button.
    auto settingsFrom = [](std::function<bool(HeadlessDriver&)> screen) {
        return [screen](HeadlessDriver& d) {
            if (!screen(d) || !d.click(kSettingsButtonObject)) return false;
            d.frames(2);
            return true;
        };
    };
    auto won = [](HeadlessDriver& d) {
        if (!untilPlaying(d)) return false;
        GameClock::instance->win();
        d.seconds(4);
        return GameClock::instance->winPanel->activeInHierarchy();
    };
    auto lost = [](HeadlessDriver& d) {
        if (!untilPlaying(d)) return false;
        GameClock::instance->lose();
        d.seconds(4);
        return GameClock::instance->lossPanel->activeInHierarchy();
    };
    // Pop-ups the game opens in play, opened directly over a started game.
    auto opened = [](std::function<Ref<GameObject>()> panel) {
        return [panel](HeadlessDriver& d) {
            if (!untilPlaying(d) || !show(panel())) return false;
            d.frames(2);
            return true;
        };
    };
    auto combo = [](HeadlessDriver& d) {
        if (!untilPlaying(d)) return false;
        ScoreKeeper& fx = *ScoreKeeper::instance;
        fx.comboText->enabled = true;
        fx.comboText->text = ScoreKeeper::comboLabel(12);
        fx.comboPointsText->enabled = true;
        fx.comboPointsText->text = "+1200";
        return true;
    };
    // Scores as long as a long game makes them.
    auto highScores = [](HeadlessDriver& d) {
        if (!untilPlaying(d)) return false;
        for (const char* name : {"Score", "Best", "Score0", "Best0"})
            if (GameObject* o = Engine::get().find(name))
                if (Text* t = o->getComponent<Text>()) t->text = "1234560";
        return true;
    };
    auto firstStep = [](HeadlessDriver& d) {
        return runUntil(d, [] {
            return Tutorial::instance && Tutorial::instance->talkPanel &&
                   Tutorial::instance->talkPanel->activeInHierarchy();
        });
    };
    // The clock's last seconds, its number at the top of its pulse.
    auto lastSeconds = [](HeadlessDriver& d) {
        if (!untilPlaying(d)) return false;
        GameClock::instance->timeLeft = 9.03f;
        d.frames(1);
        return true;
    };
    auto pausedInTutorial = [firstStep](HeadlessDriver& d) {
        return firstStep(d) && d.click("PauseButton");
    };
    auto lastLevel = [](int n) {
        return std::map<std::string, int>{{kTutorialProgressKey, 4}, {kLastLevelKey, n}};
    };
    // The map's pop-up for a level, opened over the drawn map.
    auto mapPopUp = [](int level) {
        return [level](HeadlessDriver& d) {
            d.seconds(3);
            if (!MapCamera::instance || int(session().records.size()) < level) return false;
            MapCamera::instance->showPopUp(session().records[size_t(level - 1)]);
            d.seconds(1);
            return true;
        };
    };
    auto adPanel = [] { return RewardedAdOffer::instance->offerPanel; };
    auto hourglass = [] { return TurnController::instance->hourglassOffer; };
    auto award = [] { return LevelSetup::instance->awardPanel; };
    auto noMove = [] { return GameClock::instance->noMovePanel; };
    // The local provider's offer of its longest-named item, and its reward screen.
    auto freeItem = [adPanel](HeadlessDriver& d) {
        if (!untilPlaying(d)) return false;
        ItemBar::instance->activeItemKeys = {kRowLightningCountKey};
        ItemBar::instance->rewardItemIndex = 0;
        RewardedAdOffer::instance->refreshOffer();
        show(adPanel());
        d.frames(2);
        return true;
    };
    auto reward = [](HeadlessDriver& d) {
        if (!untilPlaying(d) || !RewardScreen::instance) return false;
        RewardScreen::instance->show("Reward: a free lightning bolt!",
                                     ResourceStore::shared().loadSprite("Items/shandianS"));
        d.frames(2);
        return true;
    };

    // The confirm panel, asked by a button (after `first`, when given).
    auto asked = [](const char* first, const char* button) {
        return [first, button](HeadlessDriver& d) {
            if (first && (!untilPlaying(d) || !d.click(first))) return false;
            d.frames(1);
            return d.click(button) && ConfirmPrompt::instance && ConfirmPrompt::instance->isOpen();
        };
    };
    // The offer of a saved classic game with a long score.
    auto offer = [](HeadlessDriver& d) {
        ClassicSnapshot save;
        save.round = 2244;
        save.target = save.round * ClassicRounds::kRoundScore;
        save.score = save.target - 1;
        for (auto& column : save.cells) column.fill(1);
        PreferenceStore::current().setString(kClassicSaveKey, classicSnapshotToJson(save));
        d.frames(1);
        return d.click("ClassicModeButton") && ConfirmPrompt::instance->isOpen();
    };
    auto lastGame = [](int level) {
        return std::map<std::string, int>{{kTutorialProgressKey, 4}, {kUnfinishedLevelKey, level}};
    };

    std::vector<Screen> list = {
        {"quit question", kHomeScene, Mode::Level, 1, kTutorialsDone, asked(nullptr, "ExitButton")},
        {"classic offer", kHomeScene, Mode::Level, 1, kTutorialsDone, offer},
        {"unfinished level notice", kHomeScene, Mode::Level, 1, lastGame(297),
         [](HeadlessDriver& d) {
             d.frames(2);
             return ConfirmPrompt::instance && ConfirmPrompt::instance->isOpen();
         }},
        {"level leave question", kPlayScene, Mode::Level, 1, kTutorialsDone,
         asked("PauseButton", "HomeButton")},
        {"classic leave question", kPlayScene, Mode::Classic, 1, kTutorialsDone,
         asked("PauseButton", "HomeButton")},
        {"level restart question", kPlayScene, Mode::Level, 1, kTutorialsDone,
         asked("PauseButton", "RestartButton")},
        {"classic restart question", kPlayScene, Mode::Classic, 1, kTutorialsDone,
         asked("PauseButton", "RestartButton")},
        {"home", kHomeScene, Mode::Level, 1, kTutorialsDone,
         [](HeadlessDriver& d) {
             d.seconds(1);
             return true;
         }},
        // The map itself is drawn in the world and complete in its first
        // frame; its interface is the home button and the level pop-up, shown
        // for a level of one goal, of crate and ice goals and of five goals.
        {"map", kMapScene, Mode::Level, 1, kTutorialsDone,
         [](HeadlessDriver& d) {
             d.seconds(3);
             return MapCamera::instance != nullptr;
         }},
        {"map pop-up", kMapScene, Mode::Level, 1, kTutorialsDone, mapPopUp(1)},
        {"map pop-up crates and ice", kMapScene, Mode::Level, 1, kTutorialsDone, mapPopUp(29)},
        {"map pop-up five goals", kMapScene, Mode::Level, 1, kTutorialsDone, mapPopUp(49)},
        {"level play", kPlayScene, Mode::Level, 1, kTutorialsDone, playing},
        {"classic play", kPlayScene, Mode::Classic, 1, kTutorialsDone, playing},
        {"level combo", kPlayScene, Mode::Level, 1, kTutorialsDone, combo},
        {"classic combo", kPlayScene, Mode::Classic, 1, kTutorialsDone, combo},
        {"level high score", kPlayScene, Mode::Level, 1, kTutorialsDone, highScores},
        {"classic high score", kPlayScene, Mode::Classic, 1, kTutorialsDone, highScores},
        {"level last seconds", kPlayScene, Mode::Level, 1, kTutorialsDone, lastSeconds},
        {"level pause", kPlayScene, Mode::Level, 1, kTutorialsDone, paused},
        {"classic pause", kPlayScene, Mode::Classic, 1, kTutorialsDone, paused},
        {"home settings", kHomeScene, Mode::Level, 1, kTutorialsDone,
         settingsFrom([](HeadlessDriver& d) {
             d.seconds(1);
             return true;
         })},
        {"level pause settings", kPlayScene, Mode::Level, 1, kTutorialsDone, settingsFrom(paused)},
        {"classic pause settings", kPlayScene, Mode::Classic, 1, kTutorialsDone,
         settingsFrom(paused)},
        {"level win", kPlayScene, Mode::Level, 1, kTutorialsDone, won},
        {"level loss", kPlayScene, Mode::Level, 1, kTutorialsDone, lost},
        {"advert offer", kPlayScene, Mode::Level, 1, kTutorialsDone, opened(adPanel)},
        {"hourglass offer", kPlayScene, Mode::Level, 1, kTutorialsDone, opened(hourglass)},
        {"round reward", kPlayScene, Mode::Classic, 1, kTutorialsDone, opened(award)},
        {"no more moves", kPlayScene, Mode::Level, 1, kTutorialsDone, opened(noMove)},
        {"free item offer", kPlayScene, Mode::Level, 1, kTutorialsDone, freeItem},
        {"reward screen", kPlayScene, Mode::Level, 1, kTutorialsDone, reward},
        {"hammer showcase", kPlayScene, Mode::Level, 2, lastLevel(1), showcase()},
        {"column bomb showcase", kPlayScene, Mode::Level, 10, lastLevel(9), showcase()},
        {"lightning showcase", kPlayScene, Mode::Level, 20, lastLevel(19), showcase()},
        {"rocket showcase", kPlayScene, Mode::Level, 30, lastLevel(29), showcase()},
        {"hourglass showcase", kPlayScene, Mode::Level, 40, lastLevel(39), showcase()},
        {"level tutorial step 1", kPlayScene, Mode::Level, 1, kNoTutorial, firstStep},
        {"classic tutorial step 1", kPlayScene, Mode::Classic, 1, kNoTutorial, firstStep},
        {"classic tutorial paused", kPlayScene, Mode::Classic, 1, kNoTutorial, pausedInTutorial},
    };
    for (int talk = 0; talk <= 4; ++talk) {
        list.push_back({"level tour " + std::to_string(talk), kPlayScene, Mode::Level, 1,
                        kNoTutorial, tourTalk(talk)});
        list.push_back({"classic tour " + std::to_string(talk), kPlayScene, Mode::Classic, 1,
                        kNoTutorial, tourTalk(talk)});
    }
    return list;
}

class ScreenLayout : public FreshWorldTest {
protected:
    // The scene of `s` started with its preferences, then the screen brought up.
    bool open(const Screen& s) {
        driver_.reset();
        freshWorld();
        Log::takeCaptured();
        openScene(s.scene, s.mode, s.level, 3);
        for (const auto& [key, value] : s.prefs) PreferenceStore::current().setInt(key, value);
        driver_->frames(1);
        return s.reach(*driver_);
    }
};

// Every screen and panel of the game, as a player meets it: each text fits
// its box, and a tap at the centre of each button reaches that button.
TEST_F(ScreenLayout, TextsFitTheirBoxesAndButtonsAreReachable) {
    std::set<std::string> known(kKnownFaults.begin(), kKnownFaults.end()), seen;
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name);
        if (!open(s)) {
            ADD_FAILURE() << "the screen did not come up";
            continue;
        }
        Json ui = interfaceElements();
        EXPECT_FALSE(ui.empty());
        // A full-screen element drawn over the rest (the showcase's dimming,
        // the settings panel's on its own layer) holds the screen on purpose:
        // what it covers, all that is drawn before it, is out of reach.
        std::set<std::string> modal;
        size_t lastModal = 0;
        for (size_t i = 0; i < ui.size(); ++i)
            if (ui[i]["rect"] == Json::array({0.0, 0.0, 480.0, 800.0})) {
                modal.insert(ui[i]["path"].get<std::string>());
                lastModal = i;
            }
        for (size_t i = 0; i < ui.size(); ++i) {
            const Json& e = ui[i];
            std::string path = e["path"].get<std::string>();
            std::string cover = e.value("covered_by", "");
            bool behindModal = modal.count(cover) > 0 || i < lastModal;
            std::string fault;
            if (e.contains("fits") && !e["fits"].get<bool>())
                fault = "text \"" + e["text"].get<std::string>() + "\" does not fit " +
                        e["rect"].dump();
            else if (!cover.empty() && !behindModal)
                fault = "covered by " + cover;
            else if (e.contains("reachable") && !e["reachable"].get<bool>() && !behindModal)
                fault = "button at " + e["rect"].dump() + " does not take a tap at its centre";
            if (fault.empty()) continue;
            std::string key = s.name + ": " + path;
            seen.insert(key);
            if (!known.count(key)) ADD_FAILURE() << key << ": " << fault;
        }
    }
    for (const std::string& k : known)
        EXPECT_TRUE(seen.count(k)) << k << " is mended: take it off the known faults";
}

}  // namespace
}  // namespace zs::test

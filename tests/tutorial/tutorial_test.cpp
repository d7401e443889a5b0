#include "tutorial/tutorial.h"
#include "session/game_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/piece.h"
#include "board/piece_spawner.h"
#include "items/item_button.h"
#include "modes/classic_rounds.h"
#include "modes/current_game.h"
#include "modes/goal_slot.h"
#include "modes/level_setup.h"
#include "modes/mode_events.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/resources/resource_store.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "play/move_finder.h"
#include "play/turn_controller.h"
#include "session/stored_names.h"
#include "support/fresh_world.h"

namespace zs::test {
namespace {

constexpr int kLevel = 1;
constexpr int kClassic = 0;

// The real play scene entered with chosen preferences (a fresh store, so no
// "FristGuidance" unless given).
class TutorialTest : public FreshWorldTest {
protected:
    void start(int mode, const std::map<std::string, int>& prefs = {}, int level = 1) {
        openScene(kPlayScene, Mode(mode), level, 3);
        for (const auto& [key, value] : prefs) store().setInt(key, value);
        d().frames(1);
    }

    static PreferenceStore& store() { return PreferenceStore::current(); }
    static Tutorial& g() { return *Tutorial::instance; }
    static std::optional<int> pref(const char* key) {
        if (!store().hasKey(key)) return std::nullopt;
        return store().getInt(key);
    }

    // Runs frames until `done` holds; false after `seconds`.
    bool runUntil(const std::function<bool()>& done, float seconds = 20) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            d().frames(1);
        }
        return done();
    }

    bool untilPlayerTurn() {
        return runUntil([] { return Tutorial::instance && Tutorial::instance->playerTurn; });
    }

    static Vec2 screenOf(GameObject* o) {
        Vec3 s = Camera::main()->worldToScreenPoint(o->transform().position());
        return {s.x, s.y};
    }

    void drag(GameObject* from, GameObject* to) {
        Vec2 a = screenOf(from), b = screenOf(to);
        d().press(a);
        d().hold(b);
        d().release(b);
    }

    // Swaps the two pieces the finger shows and waits for the next step.
    void playGuidedSwap() {
        ASSERT_TRUE(untilPlayerTurn());
        ASSERT_TRUE(g().guidedFirst && g().guidedSecond);
        int step = g().currentStep;
        drag(g().guidedFirst.get(), g().guidedSecond.get());
        ASSERT_TRUE(runUntil([&] { return g().currentStep == step + 1; }));
    }

    // Taps the speech bubble once it answers.
    void tapBubble() {
        ASSERT_TRUE(runUntil([] {
            Tutorial* tutorial = Tutorial::instance.get();
            Button* b = tutorial && tutorial->talkPanel
                            ? tutorial->talkPanel->getComponent<Button>()
                            : nullptr;
            return b && b->interactable && tutorial->talkPanel->activeInHierarchy();
        }));
        ASSERT_TRUE(d().click("TalkPanel"));
        d().frames(1);
    }

    static std::vector<Piece*> pieces() {
        PieceSpawner* sp = PieceSpawner::instance.get();
        if (!sp || !sp->pieceParent) return {};
        return sp->pieceParent->getComponentsInChildren<Piece>(true);
    }

    static Vec2 screenOfRect(GameObject* o) {
        Rect r = o->getComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // Presses an item button, drags onto a piece and lets go there.
    void useItem(GameObject* button, GameObject* piece) {
        d().press(screenOfRect(button));
        d().hold(screenOf(piece));
        d().hold(screenOf(piece));
        d().release(screenOf(piece));
    }
};

TEST_F(TutorialTest, StartUpDecidesFromTheSavedProgress) {
    struct Case {
        const char* name;
        int mode;
        std::map<std::string, int> prefs;
        bool guided;
        std::optional<int> firstAfter;
        int stepField;
        std::optional<int> stepStored;
    };
    const Case cases[] = {
        {"first level game", kLevel, {}, true, 1, 0, 0},
        {"first classic game", kClassic, {}, true, 1, 0, 0},
        {"both done, level", kLevel, {{kTutorialProgressKey, 4}}, false, 4, 0, 0},
        {"both done, classic", kClassic, {{kTutorialProgressKey, 4}}, false, 4, 0, 0},
        {"level done, level", kLevel, {{kTutorialProgressKey, 2}}, false, 2, 0, 0},
        {"level done, classic", kClassic, {{kTutorialProgressKey, 2}}, true, 2, 0, 0},
        {"classic done, classic", kClassic, {{kTutorialProgressKey, 3}}, false, 3, 0, 0},
        {"classic done, level", kLevel, {{kTutorialProgressKey, 3}}, true, 3, 0, 0},
        // A started tutorial resumes at the saved step; the store is reset to 0.
        {"resumed step",
         kClassic,
         {{kTutorialProgressKey, 1}, {kTutorialStepKey, 3}},
         true,
         1,
         3,
         0},
        // The item guidance's marker is not a main step: back to the start.
        {"item marker",
         kClassic,
         {{kTutorialProgressKey, 1}, {kTutorialStepKey, 100}},
         true,
         1,
         0,
         0},
        {"negative step",
         kClassic,
         {{kTutorialProgressKey, 1}, {kTutorialStepKey, -2}},
         true,
         1,
         0,
         0},
        // Levels won before any tutorial: a level-mode tutorial could never
        // advance, so the game is not guided and nothing is written.
        {"won levels, level", kLevel, {{kLastLevelKey, 5}}, false, std::nullopt, 0, 0},
        {"won levels, classic", kClassic, {{kLastLevelKey, 5}}, true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.mode, c.prefs);
        ASSERT_TRUE(Tutorial::instance);
        EXPECT_EQ(g().guiding, c.guided);
        EXPECT_EQ(pref(kTutorialProgressKey), c.firstAfter);
        EXPECT_EQ(g().currentStep, c.stepField);
        if (c.guided) {
            EXPECT_EQ(pref(kTutorialStepKey), c.stepStored);
            EXPECT_TRUE(g().fade->activeSelf());
            EXPECT_TRUE(g().talkPanel->activeSelf());
            EXPECT_EQ(g().talkLabel->text, Tutorial::stepText(c.stepField, c.mode == kLevel));
        } else {
            EXPECT_FALSE(g().fade->activeSelf());
            EXPECT_FALSE(g().talkPanel->activeSelf());
        }
        TearDown();
        SetUp();
    }
}

// Every sentence the bubble says, in both modes, is set inside the bubble's
// text box: wrapped at spaces, no word cut, at a size still easy to read.
TEST_F(TutorialTest, EverySentenceFitsTheBubble) {
    start(kLevel);
    ASSERT_TRUE(Tutorial::instance && g().talkLabel);
    Text& label = *g().talkLabel;
    std::vector<std::string> sentences;
    for (bool level : {true, false}) {
        for (int step = 0; step <= 4; ++step) sentences.push_back(Tutorial::stepText(step, level));
        for (int talk : {0, 1, 2, 3, 4, Tutorial::kTalkHammer, Tutorial::kTalkCongratulation})
            sentences.push_back(Tutorial::talkText(talk, level));
    }
    for (const std::string& sentence : sentences) {
        ASSERT_FALSE(sentence.empty());
        label.text = sentence;
        const TextLayout& shown = label.layout();
        EXPECT_TRUE(shown.fits) << sentence;
        EXPECT_FALSE(shown.brokeWords) << sentence;
        EXPECT_GE(label.fontSizeUsed(), 16) << sentence << " (" << shown.joined() << ")";
    }
}

// The dimming darkens the board but not what the tutorial points with: the
// finger, the light circles and the bubble are drawn after it.
TEST_F(TutorialTest, TheDimmingIsDrawnUnderTheFingerAndTheLightCircles) {
    start(kLevel);
    ASSERT_TRUE(untilPlayerTurn());
    ASSERT_TRUE(g().fade->activeInHierarchy() && g().finger->activeInHierarchy());
    DrawList list;
    list.build();
    const auto& items = list.items();
    auto last = [&](auto&& matches) {
        std::optional<size_t> at;
        for (size_t i = 0; i < items.size(); ++i)
            if (matches(items[i])) at = i;
        return at;
    };
    auto first = [&](const char* path) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].sprite && items[i].sprite->path == path) return std::optional<size_t>(i);
        return std::optional<size_t>();
    };
    // The dimming: see-through, over the whole screen.
    auto dim = last([](const DrawItem& item) {
        return item.kind == DrawItem::Kind::Picture && item.color.a < 1 && item.rect.x <= 0 &&
               item.rect.y <= 0 && item.rect.width >= 480 && item.rect.height >= 800;
    });
    ASSERT_TRUE(dim);
    int shown = 0;
    for (const char* pointer : {"Sprites/Tutorial/finger", "Sprites/Tutorial/light_circle_1",
                                "Sprites/Tutorial/light_circle_2", "Sprites/Tutorial/bubble"}) {
        auto at = first(pointer);
        if (!at) continue;
        ++shown;
        EXPECT_GT(*at, *dim) << pointer;
    }
    EXPECT_GT(shown, 0);
}

// Until the item step brings it in, the item bar is neither drawn nor
// tapped: an item used on a guided piece would finish the step for the
// player. Every item button is pressed where it is and dragged onto the
// step's first guided piece.
TEST_F(TutorialTest, TheItemBarIsOutOfSightAndReachUntilTheItemStep) {
    for (int mode : {kLevel, kClassic}) {
        SCOPED_TRACE(mode == kLevel ? "level" : "classic");
        driver_.reset();
        freshWorld();
        start(mode);
        ASSERT_TRUE(untilPlayerTurn());
        ASSERT_EQ(g().currentStep, 0);
        LevelSetup& setup = *LevelSetup::instance;
        ASSERT_TRUE(setup.itemBar);
        EXPECT_FALSE(setup.itemBar->activeInHierarchy());
        Ref<GameObject> target = g().guidedFirst;
        ASSERT_TRUE(target);
        for (const Ref<GameObject>& button : g().itemButtons) {
            ASSERT_TRUE(button);
            ItemButton* item = button->getComponent<ItemButton>();
            int count = item->count;
            useItem(button.get(), target.get());
            d().seconds(1);
            EXPECT_FALSE(item->aiming);
            EXPECT_EQ(item->count, count) << button->name;
            EXPECT_TRUE(target) << button->name;
        }
        EXPECT_EQ(g().currentStep, 0);
        EXPECT_EQ(pref(kTutorialStepKey), 0);
    }
}

TEST_F(TutorialTest, OnlyTheGuidedPiecesCanBeTouchedAndTheClockHolds) {
    start(kLevel);
    ASSERT_TRUE(untilPlayerTurn());
    GameObject* a = g().guidedFirst.get();
    GameObject* b = g().guidedSecond.get();
    ASSERT_TRUE(a && b);
    int touchable = 0;
    for (Piece* p : pieces()) {
        bool guided = p->gameObject() == a || p->gameObject() == b;
        EXPECT_EQ(p->canTouch, guided) << p->data.slot.x << "," << p->data.slot.y;
        touchable += p->canTouch;
    }
    EXPECT_EQ(touchable, 2);
    float clock = GameClock::instance->timeLeft;
    EXPECT_GT(clock, 0);

    // A drag between two other neighbours swaps nothing.
    PieceSpawner& sp = *PieceSpawner::instance;
    GameObject* other = nullptr;
    GameObject* partner = nullptr;
    for (int x = 0; x + 1 < 7 && !other; ++x)
        for (int y = 0; y < 9 && !other; ++y) {
            Piece* p = sp.pieceAt(x, y);
            Piece* q = sp.pieceAt(x + 1, y);
            if (!p || !q || p->canTouch || q->canTouch) continue;
            other = p->gameObject();
            partner = q->gameObject();
        }
    ASSERT_TRUE(other);
    Vec3 before = other->transform().position();
    drag(other, partner);
    d().seconds(1);
    EXPECT_EQ(other->transform().position().x, before.x);
    EXPECT_EQ(other->transform().position().y, before.y);
    EXPECT_EQ(g().currentStep, 0);
    EXPECT_EQ(GameClock::instance->timeLeft, clock);
}

TEST_F(TutorialTest, GuidedSwapsAdvanceTheStepsAndTheStepIsSaved) {
    start(kClassic);
    playGuidedSwap();
    EXPECT_EQ(pref(kTutorialStepKey), 1);
    EXPECT_FALSE(g().playerTurn);
    EXPECT_EQ(g().talkLabel->text, Tutorial::stepText(1, false));
    EXPECT_FALSE(MoveFinder::instance->hintObjectsReady && g().guidedFirst);

    // The second step marks the magic animal with the power marker.
    ASSERT_TRUE(untilPlayerTurn());
    GameObject* magic = g().guidedFirst.get();
    ASSERT_TRUE(magic && magic->transform().childCount() > 0);
    Transform* face = magic->transform().getChild(0);
    EXPECT_EQ(face->childCount(), 1);
    playGuidedSwap();
    EXPECT_EQ(pref(kTutorialStepKey), 2);
    EXPECT_EQ(g().talkLabel->text, Tutorial::stepText(2, false));
}

// A guided piece that outlives its step goes out of reach with it: once the
// first guided piece has gone (as its run takes it), only the pair of the
// next step can be touched.
TEST_F(TutorialTest, OnlyTheCurrentStepsGuidedPiecesCanBeTouched) {
    for (int mode : {kLevel, kClassic}) {
        SCOPED_TRACE(mode);
        start(mode);
        ASSERT_TRUE(untilPlayerTurn());
        Ref<GameObject> second = g().guidedSecond;
        g().guidedFirst->getComponent<Piece>()->startDestruction();
        ASSERT_TRUE(runUntil([] { return Tutorial::instance->currentStep == 1; }));
        ASSERT_TRUE(untilPlayerTurn());
        ASSERT_TRUE(second && !second->isDestroying());
        GameObject* a = g().guidedFirst.get();
        GameObject* b = g().guidedSecond.get();
        for (Piece* p : pieces()) {
            bool guided = p->gameObject() == a || p->gameObject() == b;
            EXPECT_EQ(p->canTouch, guided) << p->slotX() << "," << p->slotY();
        }
        TearDown();
        SetUp();
    }
}

TEST_F(TutorialTest, ARestartedGameResumesAtTheSavedStep) {
    start(kLevel);
    playGuidedSwap();
    ASSERT_EQ(pref(kTutorialStepKey), 1);
    // The player leaves and plays again: the first step is not repeated.
    GameClock::instance->restart();
    ASSERT_TRUE(runUntil([] { return Tutorial::instance && Tutorial::instance->talkPanel; }));
    d().frames(2);
    EXPECT_TRUE(g().guiding);
    EXPECT_EQ(g().currentStep, 1);
    EXPECT_EQ(g().talkLabel->text, Tutorial::stepText(1, true));
    EXPECT_EQ(pref(kTutorialProgressKey), 1);
}

// The whole first level tutorial, tap by tap, up to the restart.
TEST_F(TutorialTest, FirstLevelTutorialEndsWithARestartAndTheLevelValue) {
    start(kLevel);
    playGuidedSwap();
    playGuidedSwap();
    // The tour of the screen: talks 0 to 4, one tap each.
    for (int talk = 0; talk <= 4; ++talk) {
        ASSERT_TRUE(runUntil([&] { return g().talkStep == talk && g().playerTurn; }));
        EXPECT_EQ(g().talkLabel->text, Tutorial::talkText(talk, true));
        tapBubble();
    }
    // Talk 5 hides the bubble and the item bar comes in.
    ASSERT_TRUE(runUntil([] { return Tutorial::instance->currentStep == 3; }));
    EXPECT_EQ(pref(kTutorialStepKey), 3);
    ASSERT_TRUE(runUntil([] { return Tutorial::instance->talkStep == Tutorial::kTalkHammer; }));
    EXPECT_EQ(g().talkLabel->text, Tutorial::talkText(Tutorial::kTalkHammer, true));
    // The item step shows the bar, which waited hidden until now.
    EXPECT_TRUE(LevelSetup::instance->itemBar->activeInHierarchy());
    tapBubble();
    // Talk 6 goes on to the item talk, never 7 to 10.
    EXPECT_EQ(g().talkStep, Tutorial::kTalkItem);
    ASSERT_TRUE(runUntil([] { return Tutorial::instance->currentStep == 4; }));
    EXPECT_EQ(pref(kTutorialStepKey), Tutorial::kItemStep);
    // The item buttons drop away, then the congratulation.
    ASSERT_TRUE(
        runUntil([] { return Tutorial::instance->talkStep == Tutorial::kTalkCongratulation; }));
    for (const auto& item : g().itemButtons) {
        if (item) {
            EXPECT_FALSE(item->activeSelf());
        }
    }
    EXPECT_EQ(g().talkLabel->text, Tutorial::talkText(Tutorial::kTalkCongratulation, true));
    Log::takeCaptured();
    Ref<Tutorial> old = Tutorial::instance;
    tapBubble();
    EXPECT_EQ(pref(kTutorialProgressKey), 2);
    EXPECT_EQ(pref(kTutorialStepKey), 0);
    auto log = Log::takeCaptured();
    EXPECT_NE(std::find(log.begin(), log.end(), "2"), log.end());
    // The game starts again, without a tutorial.
    ASSERT_TRUE(
        runUntil([&] { return Tutorial::instance && Tutorial::instance.get() != old.get(); }));
    d().frames(2);
    EXPECT_FALSE(g().guiding);
    EXPECT_FALSE(g().talkPanel->activeSelf());
}

// The second mode's tutorial leaves the item part out and ends both.
TEST_F(TutorialTest, SecondModeSkipsTheItemsAndFinishesBoth) {
    start(kClassic, {{kTutorialProgressKey, 2}, {kTutorialStepKey, 2}});
    EXPECT_EQ(g().currentStep, 2);
    for (int talk = 0; talk <= 4; ++talk) {
        ASSERT_TRUE(runUntil([&] { return g().talkStep == talk && g().playerTurn; }));
        EXPECT_EQ(g().talkLabel->text, Tutorial::talkText(talk, false));
        tapBubble();
    }
    ASSERT_TRUE(
        runUntil([] { return Tutorial::instance->talkStep == Tutorial::kTalkCongratulation; }));
    EXPECT_EQ(g().currentStep, 2);
    EXPECT_EQ(g().talkLabel->text, Tutorial::talkText(Tutorial::kTalkCongratulation, false));
    tapBubble();
    EXPECT_EQ(pref(kTutorialProgressKey), 4);
    EXPECT_EQ(pref(kTutorialStepKey), 0);

    // Neither mode is guided any more.
    for (int mode : {kLevel, kClassic}) {
        TearDown();
        SetUp();
        start(mode, {{kTutorialProgressKey, 4}});
        d().seconds(3);
        EXPECT_FALSE(g().guiding);
        for (Piece* p : pieces()) EXPECT_TRUE(p->canTouch);
    }
}

// A first tutorial resumed at the item steps still reaches its end.
TEST_F(TutorialTest, ResumedItemStepsEndWithTheCongratulation) {
    for (int step : {3, 4}) {
        SCOPED_TRACE(step);
        start(kLevel, {{kTutorialProgressKey, 1}, {kTutorialStepKey, step}});
        EXPECT_EQ(g().currentStep, step);
        if (step == 3) {
            ASSERT_TRUE(
                runUntil([] { return Tutorial::instance->talkStep == Tutorial::kTalkHammer; }));
            tapBubble();
        }
        ASSERT_TRUE(
            runUntil([] { return Tutorial::instance->talkStep == Tutorial::kTalkCongratulation; }));
        EXPECT_EQ(g().talkLabel->text, Tutorial::talkText(Tutorial::kTalkCongratulation, true));
        tapBubble();
        EXPECT_EQ(pref(kTutorialProgressKey), 2);
        TearDown();
        SetUp();
    }
}

TEST_F(TutorialTest, TappingTheStepTalkOnlyHidesIt) {
    start(kClassic);
    ASSERT_TRUE(untilPlayerTurn());
    tapBubble();
    EXPECT_FALSE(g().talkPanel->activeSelf());
    d().seconds(2);
    EXPECT_EQ(g().currentStep, 0);
    EXPECT_TRUE(g().guidedFirst);
}

TEST_F(TutorialTest, NewItemTutorialEndsWhenTheGuidedPieceIsGone) {
    start(kLevel, {{kTutorialProgressKey, 4}, {kLastLevelKey, 3}});
    ASSERT_FALSE(g().guiding);
    ASSERT_TRUE(runUntil([] { return session().playState == PlayState::Playing; }));
    // As the item showcase ends: the dimming, then the guidance.
    g().fade->setActive(true);
    g().newItemTutorial(0);
    EXPECT_TRUE(g().guiding);
    ASSERT_TRUE(runUntil([] { return Tutorial::instance->currentStep == Tutorial::kNewItemStep; }));
    GameObject* target = g().guidedFirst.get();
    ASSERT_TRUE(target);
    for (Piece* p : pieces()) EXPECT_EQ(p->canTouch, p->gameObject() == target);
    // The main steps stay put meanwhile, and the clock holds.
    float clock = GameClock::instance->timeLeft;
    d().seconds(1);
    EXPECT_EQ(GameClock::instance->timeLeft, clock);
    EXPECT_TRUE(g().guiding);
    // The item destroys the piece.
    target->getComponent<Piece>()->startDestruction();
    ASSERT_TRUE(runUntil([] { return !Tutorial::instance->guiding; }, 3));
    EXPECT_FALSE(g().root->activeSelf());
    EXPECT_FALSE(g().fade->activeInHierarchy());
    EXPECT_FALSE(g().finger->activeInHierarchy());
    for (Piece* p : pieces()) EXPECT_TRUE(p->canTouch);
    EXPECT_FALSE(pref(kTutorialProgressKey) != 4);
}

// The mode controllers reach the tutorial of the scene through their slots:
// a reloaded scene's tutorial answers them, and with the tutorial gone they
// answer "no tutorial" and tell nobody.
TEST_F(TutorialTest, ModeSlotsFollowTheTutorialOfTheScene) {
    start(kLevel);
    ASSERT_TRUE(g().guiding);
    EXPECT_TRUE(tutorialRunning());

    Ref<Tutorial> old = Tutorial::instance;
    Engine::get().loadScene(kPlayScene);
    ASSERT_TRUE(
        runUntil([&] { return Tutorial::instance && Tutorial::instance.get() != old.get(); }));
    d().frames(2);
    ASSERT_FALSE(old);
    EXPECT_TRUE(modeEvents().showcaseDone);
    EXPECT_TRUE(modeEvents().newItemGuidance);
    EXPECT_EQ(tutorialRunning(), g().guiding);
    g().fade->setActive(false);
    modeEvents().showcaseDone();
    EXPECT_TRUE(g().fade->activeSelf());

    Engine::get().destroyImmediate(g().gameObject());
    EXPECT_FALSE(Tutorial::instance);
    EXPECT_FALSE(tutorialRunning());
    EXPECT_FALSE(modeEvents().showcaseDone);
    EXPECT_FALSE(modeEvents().newItemGuidance);
}

// The hammer shown by the showcase of level 2 is guided onto one piece and
// can be used on that piece only; using it there ends the guidance.
TEST_F(TutorialTest, TheShowcaseAsksForATapAndItAndTheGuidanceHoldTheClock) {
    start(kLevel, {{kTutorialProgressKey, 4}, {kLastLevelKey, 1}}, 2);
    ASSERT_TRUE(runUntil([] { return session().playState == PlayState::Playing; }));
    GameClock& clock = *GameClock::instance;
    const float full = clock.fullTime();
    ASSERT_GT(full, 0.0f);
    GameObject* showcase = Engine::get().find("NewItemShowcase", false);
    ASSERT_TRUE(showcase && showcase->activeInHierarchy());
    // Longer than the level's clock, without a single input.
    d().seconds(full + 10);
    EXPECT_EQ(session().playState, PlayState::Playing);
    EXPECT_FLOAT_EQ(clock.timeLeft, full);
    GameObject* prompt = Engine::get().find("TapToContinue", false);
    ASSERT_TRUE(prompt && prompt->activeInHierarchy());
    EXPECT_EQ(prompt->getComponent<Text>()->text, "Tap to continue");

    ASSERT_TRUE(d().click("NewItemShowcase"));
    ASSERT_TRUE(runUntil([] { return Tutorial::instance->currentStep == Tutorial::kNewItemStep; }));
    EXPECT_FALSE(showcase->activeInHierarchy());
    d().seconds(full + 10);
    EXPECT_EQ(session().playState, PlayState::Playing);
    EXPECT_FLOAT_EQ(clock.timeLeft, full);

    // The guided hammer ends the guidance, and the clock runs from there.
    GameObject* hammer = ClassicRounds::instance->hammerButton.get();
    ASSERT_TRUE(hammer && g().guidedFirst);
    useItem(hammer, g().guidedFirst.get());
    ASSERT_TRUE(runUntil([] { return !Tutorial::instance->guiding; }, 3));
    d().seconds(2);
    EXPECT_LT(clock.timeLeft, full - 1.5f);
    EXPECT_EQ(session().playState, PlayState::Playing);
}

TEST_F(TutorialTest, TheNewHammerIsGuidedOntoOnePieceAndEndsTheTutorialThere) {
    start(kLevel, {{kTutorialProgressKey, 4}, {kLastLevelKey, 1}, {kHammerShowcaseKey, 1}}, 2);
    ASSERT_FALSE(g().guiding);
    ASSERT_TRUE(runUntil([] { return Engine::get().find("NewItemShowcase", false) != nullptr; }));
    d().seconds(1);
    ASSERT_TRUE(d().click("NewItemShowcase"));
    ASSERT_TRUE(runUntil([] { return Tutorial::instance->currentStep == Tutorial::kNewItemStep; }));
    EXPECT_TRUE(g().guiding);
    EXPECT_TRUE(g().fade->activeInHierarchy());
    GameObject* hammer = ClassicRounds::instance->hammerButton.get();
    ASSERT_TRUE(hammer && hammer->activeInHierarchy());
    Ref<GameObject> target = g().guidedFirst;
    ASSERT_TRUE(target);

    // Any other piece is out of the hammer's reach.
    GameObject* other = nullptr;
    for (Piece* piece : pieces())
        if (piece->gameObject() != target.get() && piece->data.type < 100) {
            other = piece->gameObject();
            break;
        }
    ASSERT_TRUE(other);
    Ref<GameObject> otherRef(other);
    useItem(hammer, other);
    d().seconds(1);
    EXPECT_TRUE(otherRef);
    EXPECT_TRUE(g().guiding);

    useItem(hammer, target.get());
    ASSERT_TRUE(runUntil([] { return !Tutorial::instance->guiding; }, 3));
    EXPECT_FALSE(target);
    EXPECT_FALSE(g().fade->activeInHierarchy());
    for (Piece* piece : pieces()) EXPECT_TRUE(piece->canTouch);
}

}  // namespace
}  // namespace zs::test

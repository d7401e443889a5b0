/*
 * Guides a player through a chain of steps with light circles, a finger and a talk panel, and
 * keeps the progress in the preference store. Awake fills the event slots and starts the guidance
 * if it is due. say(false) shows a step's text and schedules that step by name; say(true) shows or
 * carries out the talk numbered by talkStep. The step's routine later sets playerTurn, and from
 * then on Update polls checkStepDone, which moves currentStep on and calls say again. Polling
 * needs both guiding and playerTurn, so a routine that doesn't give the turn back stops the chain.
 */
#include "tutorial/tutorial.h"
#include "session/game_session.h"

#include "board/board_events.h"
#include "board/piece.h"
#include "modes/current_game.h"
#include "modes/level_setup.h"
#include "modes/mode_events.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "play/move_finder.h"
#include "play/play_events.h"
#include "play/score_keeper.h"
#include "session/stored_names.h"

namespace zs {

namespace {

PreferenceStore& prefs() {
    return PreferenceStore::current();
}

// Reads 0 when nothing is stored, which blocked() takes to mean that no level has been won yet.
int lastLevel() {
    return prefs().getInt(kLastLevelKey, 0);
}

// Where a target is on the world plane: interface objects are drawn from
// their rectangles, so the centre of the rectangle is taken for them.
Vec3 worldPointOf(GameObject* target) {
    if (!target) return {};
    if (auto* rt = target->getComponent<RectTransform>())
        if (Camera* cam = Camera::main()) {
            // A rectangle at x 100 with width 50 gives the screen point x 125. The depth of the
            // result is set to 0 whichever branch is taken.
            Rect r = rt->screenRect();
            Vec3 w = cam->screenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
            return {w.x, w.y, 0};
        }
    Vec3 p = target->transform().position();
    return {p.x, p.y, 0};
}

// A list shorter than the tour or the item bar yields null here instead of an out-of-range read,
// and the callers cope with null.
GameObject* entry(const std::vector<Ref<GameObject>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

void activate(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->setActive(on);
}

void moveTo(const Ref<GameObject>& obj, Vec3 to, float duration) {
    if (obj) Tween::move(obj.get(), to, duration);
}

SpriteRenderer* pictureOf(const Ref<GameObject>& obj) {
    return obj ? obj->getComponentInChildren<SpriteRenderer>(true) : nullptr;
}

void setAlpha(const Ref<GameObject>& obj, float alpha) {
    if (SpriteRenderer* r = pictureOf(obj)) r->color.a = alpha;
}

void setTouch(GameObject* piece, bool on) {
    if (!piece) return;
    if (auto* j = piece->getComponent<Piece>()) j->canTouch = on;
}

// The handle is replaced by a blank one, so the member no longer refers to the stopped animation
// and can be killed again or refilled by the next step.
void killSequence(Sequence& s) {
    s.kill();
    s = Sequence();
}

}  // namespace

bool Tutorial::running() {
    Tutorial* g = instance.get();
    return g && g->guiding;
}

// say() builds "Step" plus the step number and hands it to invoke, so the names "Step0" to "Step4"
// must keep matching the step numbers.
void Tutorial::bindNames() {
    bindMethod("Step0", [this] { step0(); });
    bindMethod("Step1", [this] { step1(); });
    bindMethod("Step2", [this] { step2(); });
    bindMethod("Step3", [this] { step3(); });
    bindMethod("Step4", [this] { step4(); });
    bindMethod("markerStep", [this] { markerStep(); });
    bindMethod("hideTalk", [this] { hideTalk(); });
    bindMethod("nextTalk", [this] { nextTalk(); });
    bindMethod("levelTutorial", [this] { levelTutorial(); });
    bindMethod("classicTutorial", [this] { classicTutorial(); });
    bindMethod("resetProgress", [this] { resetProgress(); });
}

// The instance is set first because the ModeEvents slots look the tutorial up through it, and
// startIfDue comes last so that guidance begins with the slots in place.
void Tutorial::Awake() {
    instance = Ref<Tutorial>(this);
    // New pieces stay out of reach while the tutorial guides.
    boardEvents().tutorialRunning = [self = instance] {
        // OnDestroy clears only the ModeEvents slots, so this one can be called after the tutorial
        // is gone. The reference is then empty and the answer is false.
        Tutorial* t = self.get();
        return t && t->guiding;
    };
    // The clock and the score text ask through this whether a tutorial runs.
    playEvents().tutorialRunning = [self = Ref<Tutorial>(this)] { return self && self->guiding; };
    // The mode controllers ask and tell the tutorial of the scene through
    // their slots.
    ModeEvents& events = modeEvents();
    events.tutorialRunning = [] { return running(); };
    events.showcaseDone = [] {
        Tutorial* g = instance.get();
        if (g && g->fade) g->fade->setActive(true);
    };
    events.newItemGuidance = [](int i) {
        if (Tutorial* g = instance.get()) g->newItemTutorial(i);
    };
    startIfDue();
}

void Tutorial::OnDestroy() {
    // A newer tutorial keeps the slots it filled.
    Tutorial* current = instance.get();
    // An empty instance doesn't count as a newer tutorial, so the slots are cleared in that case
    // too.
    if (current && current != this) return;
    ModeEvents& events = modeEvents();
    events.tutorialRunning = nullptr;
    events.showcaseDone = nullptr;
    events.newItemGuidance = nullptr;
}

bool Tutorial::levelMode() const {
    return session().mode == Mode::Level;
}

// This is tested again while steps run: once a level is won in level mode, checkStepDone no longer
// advances the main steps. Classic mode is never blocked.
bool Tutorial::blocked() const {
    return levelMode() && lastLevel() != 0;
}

void Tutorial::storeStep(int step) {
    prefs().setInt(kTutorialStepKey, step);
}

// A missing key means step 0, which is written at once. Stored values 0 to 4 are taken as they
// are, so 3 resumes at the item bar; other values fall back to resumeStep.
void Tutorial::loadStep() {
    if (!prefs().hasKey(kTutorialStepKey)) {
        currentStep = 0;
        storeStep(0);
        return;
    }
    int stored = prefs().getInt(kTutorialStepKey, -1);
    if (stored >= 0 && stored <= 4)
        currentStep = stored;
    else
        currentStep = resumeStep;
}

void Tutorial::startIfDue() {
    loadStep();
    // A player who has won levels already (progress from before the guided
    // games existed) could never finish a level-mode tutorial: its steps do
    // not advance in that case. Such a game plays without guidance.
    if (blocked()) {
        guiding = false;
        return;
    }
    // Progress 1 means begun, 2 the level tutorial finished, 3 the classic one and 4 both. A first
    // run has no value yet, so it stores 1 and guides in either mode.
    if (!prefs().hasKey(kTutorialProgressKey)) {
        prefs().setInt(kTutorialProgressKey, 1);
        guiding = true;
        beginTutorial();
        return;
    }
    int first = prefs().getInt(kTutorialProgressKey, 1);
    // With 2 stored, a level session plays unguided, while a classic session is guided and its
    // finish raises the value to 4.
    if (first == 4 || (first == 2 && levelMode()) || (first == 3 && !levelMode())) {
        guiding = false;
        return;
    }
    // Only the stored step goes back to 0. currentStep keeps what loadStep read, so this run
    // carries on from there and the store catches up at the next storeStep.
    storeStep(0);
    guiding = true;
    beginTutorial();
}

void Tutorial::beginTutorial() {
    activate(fade, true);
    say(false);
}

// Starts guidance at the current step without looking at the stored progress. The mode still comes
// from the session, so this call doesn't choose which texts are shown.
void Tutorial::levelTutorial() {
    guiding = true;
    beginTutorial();
}

void Tutorial::classicTutorial() {
    guiding = true;
    beginTutorial();
}

// The mode changes the wording of steps 0 and 1 only. A step outside 0 to 4 gives an empty text.
std::string Tutorial::stepText(int step, bool level) {
    switch (step) {
        case 0:
            return level ? "Welcome to the level tutorial! First, let's clear a group of animals."
                         : "Welcome to the classic tutorial! First, let's clear a group of "
                           "animals.";
        case 1:
            return level ? "Good! Next, let's clear a magic animal!"
                         : "Good! Next, let's clear a magic animal! In classic mode, four or "
                           "more animals in a line become a bomb animal.";
        case 2:
            return "Well done! Let's keep going.";
        case 3:
            return "Now let's learn to use items.";
        case 4:
            return "Win a new level to unlock the hammer.";
        default:
            return {};
    }
}

std::string Tutorial::talkText(int talk, bool level) {
    switch (talk) {
        case 0:
            return level ? "This is the energy tank. When it is full, it casts magic on a "
                           "random animal."
                         : "Clear this animal to score double points.";
        case 1:
            return level ? "These are your goals: clear these animals (or crates) to complete "
                           "the level."
                         : "This is your score and your best score.";
        case 2:
            return level ? "This is your score and your best score."
                         : "This is the target score. Reach it to go on to the next round.";
        case 3:
            return level ? "This is the timer. If time runs out, you lose the level."
                         : "This is this round's reward: the picture shows whether you get "
                           "animal magic or a random item.";
        case 4:
            return "This is the combo counter. Make enough combos and a mystery surprise will "
                   "drop to help you.";
        case kTalkHammer:
            return "This is the item bar. Here is a hammer: it smashes any animal.";
        case kTalkCongratulation:
            return level ? "Congratulations! You have completed the level tutorial. Good luck!"
                         : "Congratulations! You have completed the classic tutorial. Good "
                           "luck!";
        default:
            return {};
    }
}

// Takes the progress stored before this finish. Starting from 1, finishing the level tutorial
// gives 2, and finishing the classic one after that turns 2 into 4; in the other order the values
// are 3, then 4.
int Tutorial::finishedValue(int stored, bool level) {
    if (level) return stored == 3 ? 4 : 2;
    return stored == 2 ? 4 : 3;
}

Button* Tutorial::talkButton() const {
    return talkPanel ? talkPanel->getComponentInChildren<Button>(true) : nullptr;
}

// Earlier listeners and bound calls are both removed, so one press runs one handler; otherwise a
// press could hide the panel and also advance the tour.
void Tutorial::setTalkHandler(void (Tutorial::*handler)()) {
    Button* b = talkButton();
    if (!b) return;
    b->removeAllListeners();
    b->boundCalls.clear();
    Ref<Tutorial> self(this);
    b->addListener([self, handler] {
        if (Tutorial* g = self.get()) (g->*handler)();
    });
}

void Tutorial::showText(const std::string& text) {
    // The bubble's text wraps and shrinks to its box by itself.
    if (talkLabel) talkLabel->text = text;
}

void Tutorial::placeTalk(const Ref<GameObject>& near) {
    auto* rt = talkPanel ? talkPanel->getComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // The home place is read once, before the panel is first moved. Reading it on each call would
    // take an already shifted place for home.
    if (!talkHomeKnown_) {
        talkHome_ = rt->anchoredPosition;
        talkHomeKnown_ = true;
    }
    rt->anchoredPosition = talkHome_;
    Camera* cam = Camera::main();
    if (!near || !cam) return;
    // Out of the way of the pieces the finger shows: above them when they
    // are in the lower half of the screen, below them otherwise.
    float y = cam->worldToScreenPoint(near->transform().position()).y;
    rt->anchoredPosition.y = y < Screen::kDesignHeight / 2.0f ? kTalkHighY : kTalkLowY;
}

// For a step text currentStep must be set beforehand, since both the text and the scheduled name
// come from it. For a tour talk the same holds for talkStep.
void Tutorial::say(bool explain) {
    activate(talkPanel, true);
    placeTalk(explain ? Ref<GameObject>() : guidedFirst);
    bool level = levelMode();
    if (!explain) {
        setTalkHandler(&Tutorial::hideTalk);
        // The step starts after two seconds whether or not the player closes the panel, because
        // hideTalk only hides it.
        invoke("Step" + std::to_string(currentStep), 2.0f);
        showText(stepText(currentStep, level));
        if (currentStep == 0 && talkPanel) {
            Tween::scale(talkPanel.get(), 0.0f, 0.1f);
            Tween::scale(talkPanel.get(), 1.0f, 2.0f);
        }
        return;
    }
    setTalkHandler(&Tutorial::nextTalk);
    const auto& list = level ? tourLevel : tourClassic;
    // Talks 0 to 4 point at the entry with the same number. Entry 4 of the classic list is the
    // combo counter, which is switched on from that list in both modes and off again at the tour's
    // end.
    if (talkStep >= 0 && talkStep <= 4) {
        showText(talkText(talkStep, level));
        if (talkStep == 4)
            if (GameObject* combo = entry(tourClassic, 4)) combo->setActive(true);
        pointAt(entry(list, talkStep));
        return;
    }
    switch (talkStep) {
        case kTalkTourEnd:
            if (GameObject* combo = entry(tourClassic, 4)) combo->setActive(false);
            hideTalk();
            break;
        case kTalkHammer:
            showText(talkText(talkStep, level));
            pointAt(entry(itemButtons, 0));
            break;
        // This talk has no text of its own: it only starts the routine that switches currentStep
        // to kItemStep.
        case kTalkItem:
            startRoutine(startItemStep());
            break;
        case kTalkCongratulation:
            showText(talkText(talkStep, level));
            playerTurn = true;
            break;
        case kTalkFinish:
            finish();
            break;
        default:
            break;
    }
}

void Tutorial::pointAt(GameObject* target) {
    startRoutine(highlight(Ref<GameObject>(target)));
}

// playerTurn is off while the circle travels, so Update keeps the talk button disabled and the
// tour can't be clicked ahead. An empty target skips the move, but the turn still comes back after
// the second.
Routine Tutorial::highlight(Ref<GameObject> target) {
    playerTurn = false;
    // A tour resumed after a restart has not shown the circle yet.
    activate(lightCircle1, true);
    if (GameObject* t = target.get()) moveTo(lightCircle1, worldPointOf(t), 1.0f);
    co_await wait::seconds(1.0f);
    playerTurn = true;
}

void Tutorial::hideTalk() {
    activate(talkPanel, false);
}

// The hammer talk jumps straight to kTalkItem; the others go up by one, so the numbers of talks
// that follow each other must stay consecutive.
void Tutorial::nextTalk() {
    talkStep = talkStep == kTalkHammer ? kTalkItem : talkStep + 1;
    say(true);
}

void Tutorial::step0() {
    startRoutine(showGuidedSwap());
}

void Tutorial::step1() {
    startRoutine(showGuidedSwap());
}

void Tutorial::markerStep() {
    startRoutine(showGuidedSwap());
}

void Tutorial::step2() {
    activate(lightCircle2, false);
    talkStep = 0;
    say(true);
}

void Tutorial::step3() {
    activate(lightCircle2, false);
    startRoutine(showItemBar());
}

void Tutorial::step4() {
    startRoutine(dropItemBar());
}

// True once the move finder has hinted a pair whose pieces still exist; a
// pair destroyed since its hint is dropped and the next hint awaited.
bool Tutorial::guidedPairReady(size_t needed) {
    MoveFinder* s = MoveFinder::instance.get();
    if (!s || !s->hintObjectsReady) return false;
    bool alive = s->hintObjects.size() >= needed;
    for (size_t i = 0; alive && i < needed; ++i) alive = bool(s->hintObjects[i]);
    if (!alive) s->hintObjectsReady = false;
    return alive;
}

// Waits for a hinted pair, then animates the swap and hands the turn to the player. The step
// counts as done when guidedFirst becomes empty, so both references are filled before playerTurn
// is set.
Routine Tutorial::showGuidedSwap() {
    co_await wait::until([] { return guidedPairReady(2); });
    MoveFinder* s = MoveFinder::instance.get();
    if (!s) co_return;
    guidedFirst = s->hintObjects[0];
    guidedSecond = s->hintObjects[1];
    // The panel was placed by say() before this pair was known, so it is placed again to keep
    // clear of it.
    if (talkPanel && talkPanel->activeSelf()) placeTalk(guidedFirst);
    Vec3 p0 = worldPointOf(guidedFirst.get());
    Vec3 p1 = worldPointOf(guidedSecond.get());
    activate(lightCircle1, true);
    activate(lightCircle2, true);
    moveTo(lightCircle1, p0, 1.0f);
    moveTo(lightCircle2, p1, 1.0f);
    setTouch(guidedFirst.get(), true);
    setTouch(guidedSecond.get(), true);
    moveTo(finger, p0, 1.0f);
    moveTo(bubble, p0, 1.0f);
    setAlpha(finger, 0);
    co_await wait::seconds(1.0f);

    activate(finger, true);
    activate(bubble, true);
    playerTurn = true;
    if (finger) {
        GameObject* f = finger.get();
        // One pass lasts four seconds: to the first piece while transparent, fade in, slide to the
        // second piece, fade out. Without a picture the fades drop out and a pass takes two.
        fingerLoop = Tween::sequence();
        fingerLoop.append(Tween::move(f, p0, 1.0f));
        if (SpriteRenderer* r = pictureOf(finger)) {
            fingerLoop.append(Tween::fade(r, 1.0f, 1.0f));
            fingerLoop.append(Tween::move(f, p1, 1.0f));
            fingerLoop.append(Tween::fade(r, 0.0f, 1.0f));
        } else {
            fingerLoop.append(Tween::move(f, p1, 1.0f));
        }
        fingerLoop.setLoops(-1).setTarget(f);
    }
    if (bubble) {
        GameObject* b = bubble.get();
        // These parts add up to 1 + 0.5 + 0.75 + 0.75 + 1 = 4 seconds, the same as the finger's
        // pass with fades. Changing one duration alone lets the two loops drift apart.
        bubbleLoop = Tween::sequence();
        bubbleLoop.append(Tween::move(b, p0, 1.0f));
        bubbleLoop.append(Tween::scale(b, Vec3(0.4f, 0.4f, 0), 0.5f));
        bubbleLoop.append(Tween::scale(b, Vec3(0.65f, 0.65f, 0), 0.75f));
        bubbleLoop.append(Tween::move(b, p1, 0.75f));
        bubbleLoop.append(Tween::scale(b, Vec3(0.8f, 0.8f, 0), 1.0f));
        bubbleLoop.setLoops(-1).setTarget(b);
    }
    // The magic animal of the second step carries the power marker.
    if (currentStep == 1)
        if (ScoreKeeper* fx = ScoreKeeper::instance.get())
            if (GameObject* piece = guidedFirst.get(); piece && piece->transform().childCount() > 0)
                fx->addPowerMarker(piece->transform().getChild(0)->gameObject());
}

void Tutorial::Update() {
    Button* b = talkButton();
    // Outside the player's turn the button is disabled and no step is checked, so an empty
    // guidedFirst isn't taken for a finished swap while the next pair is still awaited.
    if (!playerTurn || !guiding) {
        if (b) b->interactable = false;
        return;
    }
    if (b && (lastLevel() == 0 || !levelMode())) b->interactable = true;
    checkStepDone();
}

// Must run before closeStep, which schedules the next step from the raised currentStep.
void Tutorial::advanceStep() {
    // The step's guided pieces go out of reach with it; a piece that
    // outlived the swap must not stay touchable into the next step.
    setTouch(guidedFirst.get(), false);
    setTouch(guidedSecond.get(), false);
    ++currentStep;
    storeStep(currentStep);
    setAlpha(finger, 0);
    killSequence(fingerLoop);
    killSequence(bubbleLoop);
    moveTo(lightCircle1, {0, 0, 0}, 1.0f);
}

// Clearing the hint flag makes the next guided swap wait for a fresh hint rather than reuse the
// old pair. The turn is taken away until that step's routine gives it back.
void Tutorial::closeStep() {
    activate(finger, false);
    activate(bubble, false);
    if (MoveFinder* s = MoveFinder::instance.get()) s->hintObjectsReady = false;
    playerTurn = false;
    say(false);
}

void Tutorial::checkStepDone() {
    switch (currentStep) {
        case 0:
            // The reference empties when the guided piece is destroyed, which is the sign that the
            // swap was made.
            if (guidedFirst || blocked()) return;
            advanceStep();
            moveTo(lightCircle2, {0, 0, 0}, 1.0f);
            closeStep();
            return;
        case 1:
            if (guidedFirst || blocked()) return;
            advanceStep();
            activate(lightCircle2, false);
            closeStep();
            return;
        case 2:
            if (talkStep != kTalkTourEnd || blocked()) return;
            // Progress below 2 means neither tutorial has been finished, so the item part follows
            // as step 3. Otherwise currentStep stays at 2 and the changed talkStep keeps this case
            // from firing again.
            if (prefs().getInt(kTutorialProgressKey, 1) < 2) {
                currentStep = 3;
                storeStep(currentStep);
                moveTo(lightCircle1, {0, 0, 0}, 1.0f);
                playerTurn = false;
                say(false);
            } else {
                // The second mode's tutorial leaves the item part out.
                activate(lightCircle1, false);
                talkStep = kTalkCongratulation;
                say(true);
            }
            return;
        case 3:
            if (talkStep != kTalkCongratulation || blocked()) return;
            ++currentStep;
            storeStep(currentStep);
            playerTurn = false;
            say(true);
            return;
        case kItemStep:
            if (blocked()) return;
            storeStep(kItemStep);
            // Set before closeStep, whose say(false) then shows the text of step 4 and schedules
            // "Step4", the drop of the item bar.
            currentStep = 4;
            killSequence(itemFingerLoop);
            activate(lightCircle1, false);
            activate(lightCircle2, false);
            closeStep();
            return;
        case kNewItemStep:
            // blocked() isn't asked here, because this guidance may run in level mode after levels
            // have been won, where it would hold the step forever.
            if (guidedFirst) return;
            // guideNewItem took touch away from all the pieces, so it is given back to all of them
            // here.
            if (pieceParent)
                for (Piece* j : pieceParent->getComponentsInChildren<Piece>(true))
                    j->canTouch = true;
            killSequence(itemFingerLoop);
            activate(root, false);
            guiding = false;
            playerTurn = false;
            return;
        default:
            return;
    }
}

Routine Tutorial::showItemBar() {
    LevelSetup* levelSetup = LevelSetup::instance.get();
    if (levelSetup) {
        if (GameObject* first = entry(levelSetup->itemButtons, 0)) first->setActive(true);
        moveTo(levelSetup->itemBar, levelSetup->itemBarHome, 2.0f);
        moveTo(levelSetup->itemBarCompanion, levelSetup->itemBarCompanionHome, 2.0f);
    }
    // The wait equals the two-second slide, so the hammer talk points at the button once the bar
    // has arrived.
    co_await wait::seconds(2.0f);
    talkStep = kTalkHammer;
    say(true);
}

// Prepares the switch to kItemStep. playerTurn and guiding must both be on, or Update would never
// reach that case in checkStepDone.
Routine Tutorial::startItemStep() {
    guidedFirst = Ref<GameObject>();
    guiding = true;
    playerTurn = true;
    co_await wait::endOfFrame();
    currentStep = kItemStep;
}

// Interface objects are drawn from their rectangles: the same rise (in world
// units) is played on the rectangle so that it shows on screen.
void Tutorial::rise(const Ref<GameObject>& obj, float units, float duration) {
    auto* rt = obj ? obj->getComponent<RectTransform>() : nullptr;
    Camera* cam = Camera::main();
    if (!rt || !cam) return;
    float from = rt->anchoredPosition.y;
    float to = from + units * cam->pixelsPerUnit();
    Ref<RectTransform> rect(rt);
    Tween::number(from, to, duration, [rect](float y) {
        if (RectTransform* r = rect.get()) r->anchoredPosition.y = y;
    }).setTarget(obj.get());
}

Routine Tutorial::dropItemBar() {
    // The loop keeps its place in itemButtons across the waits, so the list must not be resized
    // while this routine runs.
    for (const auto& ref : itemButtons) {
        GameObject* item = ref.get();
        if (!item || !item->activeInHierarchy()) continue;
        Vec3 p = item->transform().position();
        // An item at y 2 rises to 2.5 and then heads for -2.5. It is hidden one second into the
        // two-second fall, so each active item takes about 1.5 seconds in turn.
        Vec3 up{p.x, p.y + 0.5f, 0};
        Tween::move(item, up, 0.5f);
        rise(ref, 0.5f, 0.5f);
        co_await wait::seconds(0.5f);
        // The item may have been destroyed during the wait, so the reference is tested before the
        // plain pointer is used again.
        if (!ref) continue;
        Tween::move(item, {up.x, up.y - 5, up.z}, 2.0f);
        rise(ref, -5.0f, 2.0f);
        co_await wait::seconds(1.0f);
        if (GameObject* still = ref.get()) still->setActive(false);
    }
    if (LevelSetup* levelSetup = LevelSetup::instance.get()) {
        moveTo(levelSetup->itemBar, {0, -10, 0}, 1.0f);
        moveTo(levelSetup->itemBarCompanion, {0, -10, 0}, 1.0f);
    }
    co_await wait::seconds(1.0f);
    // The congratulation follows the item talk (11); set outright so that a
    // game resumed at this step does not fall back into the tour.
    talkStep = kTalkCongratulation;
    say(true);
}

// Works out the new progress from the stored one before overwriting it. guiding goes off before
// the clock restarts, since the tutorialRunning slots answer from it.
void Tutorial::finish() {
    int stored = prefs().getInt(kTutorialProgressKey, 1);
    int value = finishedValue(stored, levelMode());
    prefs().setInt(kTutorialProgressKey, value);
    storeStep(0);
    Log::debug(std::to_string(value));
    hideTalk();
    guiding = false;
    playerTurn = false;
    if (LevelSetup* levelSetup = LevelSetup::instance.get()) levelSetup->showUnlockedItems();
    if (GameClock* t = GameClock::instance.get()) t->restart();
}

void Tutorial::newItemTutorial(int i) {
    startRoutine(guideNewItem(i));
}

// Lets the player touch a single hinted piece and loops the finger from the button of item i to
// it. An index past the list gives no button, and the path then starts at the origin.
Routine Tutorial::guideNewItem(int i) {
    if (pieceParent)
        for (Piece* j : pieceParent->getComponentsInChildren<Piece>(true)) j->canTouch = false;
    guidedFirst = Ref<GameObject>();
    guiding = true;
    playerTurn = true;
    activate(root, true);
    // One living hinted piece is enough here, as an item is aimed at a single target and no swap
    // is shown.
    co_await wait::until([] { return guidedPairReady(1); });
    MoveFinder* s = MoveFinder::instance.get();
    if (!s) co_return;
    guidedFirst = s->hintObjects[0];
    setTouch(guidedFirst.get(), true);
    GameObject* button = entry(itemButtons, static_cast<size_t>(i));
    Vec3 from = worldPointOf(button);
    Vec3 to = worldPointOf(guidedFirst.get());
    activate(lightCircle1, true);
    activate(lightCircle2, true);
    moveTo(lightCircle1, from, 1.0f);
    moveTo(lightCircle2, to, 1.0f);
    if (finger) {
        finger->transform().setPosition(from);
        finger->setActive(true);
        setAlpha(finger, 0);
        GameObject* f = finger.get();
        itemFingerLoop = Tween::sequence();
        itemFingerLoop.append(Tween::move(f, from, 1.0f));
        if (SpriteRenderer* r = pictureOf(finger)) {
            itemFingerLoop.append(Tween::fade(r, 1.0f, 1.0f));
            itemFingerLoop.append(Tween::move(f, to, 1.0f));
            itemFingerLoop.append(Tween::fade(r, 0.0f, 1.0f));
        } else {
            itemFingerLoop.append(Tween::move(f, to, 1.0f));
        }
        itemFingerLoop.setLoops(-1).setTarget(f);
    }
    // Child 2 exists only when there are more than two children, hence the count check before it
    // is read.
    if (button && button->transform().childCount() > 2)
        if (auto* c = button->transform().getChild(2)->gameObject()->getComponent<Canvas>())
            c->sortingOrder = 6;
    // Set last, once guidedFirst is filled: checkStepDone reads an empty guidedFirst in this step
    // as done and would end the guidance at once.
    currentStep = kNewItemStep;
}

// Clears the whole store, not just the tutorial's keys, so lastLevel() reads 0 again and the next
// startIfDue takes the first-run branch. The fields of the running tutorial, such as currentStep
// and guiding, are left as they are.
void Tutorial::resetProgress() {
    prefs().deleteKey(kTutorialProgressKey);
    prefs().deleteKey(kTutorialStepKey);
    prefs().deleteAll();
    if (GameClock* t = GameClock::instance.get()) t->restart();
}

}  // namespace zs

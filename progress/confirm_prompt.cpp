/*
 * Shows one question at a time and runs the action that belongs to the answer. ask stores the
 * question and opens the panel; the buttons reach answer through their bound names, and the back
 * key reaches it through LateUpdate. Both paths close the panel and empty question_ before running
 * an action, so an action may call ask again. The askQuit, askLeavePlay and askRestartPlay methods
 * only build questions for ask.
 */
#include "progress/confirm_prompt.h"
#include "session/game_session.h"

#include "audio/sound_player.h"
#include "modes/saved_game.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/application.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "play/play_events.h"
#include "session/stored_names.h"

namespace zs {

namespace {

void placeX(const Ref<GameObject>& o, float x) {
    if (!o) return;
    if (auto* rt = o->getComponent<RectTransform>()) rt->anchoredPosition.x = x;
}

}  // namespace

void ConfirmPrompt::Awake() {
    instance = Ref<ConfirmPrompt>(this);
    // Play leaves the back key to the open panel.
    playEvents().backKeyTaken = [self = instance] { return self && self->isOpen(); };
}

void ConfirmPrompt::bindNames() {
    bindMethod(kConfirmYesButton, [this] { answer(true); });
    bindMethod(kConfirmNoButton, [this] { answer(false); });
    bindMethod("askQuit", [this] { askQuit(); });
    bindMethod("askLeavePlay", [this] { askLeavePlay(); });
    bindMethod("askRestartPlay", [this] { askRestartPlay(); });
}

// A question asked while another is open replaces it, and neither action of the old one runs.
void ConfirmPrompt::ask(ConfirmQuestion question) {
    question_ = std::move(question);
    // The parameter has been moved from by now, so the text is read from question_.
    bool notice = question_.no.empty();
    if (questionText) questionText->text = question_.text;
    if (yesText) yesText->text = question_.yes;
    if (noText) noText->text = question_.no;
    if (noButton) noButton->setActive(!notice);
    placeX(yesButton, notice ? singleX : yesX);
    placeX(noButton, noX);
    if (panel) panel->setActive(true);
    openedFrame_ = Time::frameCount();
}

bool ConfirmPrompt::isOpen() const {
    return panel && panel->activeSelf();
}

// A second tap finds the panel closed and returns, so an action runs once per question.
void ConfirmPrompt::answer(bool yes) {
    if (!isOpen()) return;
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->click();
    panel->setActive(false);
    // The action may ask again or change the scene: it runs on a copy.
    ConfirmQuestion q = std::move(question_);
    // Emptied before the action runs; doing it afterwards would wipe a question the action has
    // just asked.
    question_ = {};
    // The condition groups as (yes || q.no.empty()), so a notice runs onYes even when the back key
    // answers it with false.
    const auto& action = yes || q.no.empty() ? q.onYes : q.onNo;
    if (action) action();
}

void ConfirmPrompt::LateUpdate() {
    // The press that opened the panel is not also its answer.
    if (Time::frameCount() == openedFrame_ || !isOpen() || !Input::getKeyDown(Key::Back)) return;
    // onBack takes the place of answer(false): no click sound, and onNo does not run.
    if (question_.onBack) {
        panel->setActive(false);
        ConfirmQuestion q = std::move(question_);
        question_ = {};
        q.onBack();
        return;
    }
    answer(false);
}

void ConfirmPrompt::askQuit() {
    ask({.text = "Quit the game?", .onYes = [] { Application::quit(); }});
}

// The classic save is read only outside level mode, to choose between the last two texts.
void ConfirmPrompt::askLeavePlay() {
    // A classic game is saved once something was played in it.
    std::string text =
        session().mode == Mode::Level ? "Leave this game? Your progress in this level will be lost."
        : readClassicSave() ? "Leave this game? It is saved: continue it from the home screen."
                            : "Leave this game?";
    ask({.text = text, .yes = "Leave", .no = "Stay", .onYes = [] {
             if (GameClock* clock = GameClock::instance.get()) clock->goHome();
         }});
}

void ConfirmPrompt::askRestartPlay() {
    bool classic = session().mode != Mode::Level;
    ask({.text = classic ? "Start a new classic game? This one will be lost."
                         : "Start this level again?",
         .onYes = [] {
             if (GameClock* clock = GameClock::instance.get()) clock->restart();
         }});
}

}  // namespace zs

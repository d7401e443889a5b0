/*
 * Runs the level clock and carries a game through pause, win, loss and the way out. The session's
 * play state steers it: tick counts down only while the state is Playing and turns an expired
 * clock into a loss, and win and lose each raise the input blocker and start a timed sequence that
 * ends in a panel. Restart, home and next level leave through callbacks in playEvents, which are
 * skipped when unset. Queued score is paid out a little per frame by a routine of its own.
 */
#include "play/game_clock.h"
#include "session/game_session.h"

#include <memory>
#include <optional>
#include <string>

#include "audio/sound_player.h"
#include "board/board_events.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/resources/resource_store.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/clock_ticker.h"
#include "play/goal_table.h"
#include "play/play_events.h"
#include "play/score_keeper.h"
#include "play/turn_controller.h"

namespace zs {

namespace {

TurnController* controller() {
    return TurnController::instance.get();
}

// Without a turn controller (clock-only tests) the state stays as it is.
PlayState playState() {
    return controller() ? session().playState : PlayState::Playing;
}

void setPlayState(PlayState state) {
    // Dropped without a controller, to match playState(), which then keeps answering Playing.
    if (controller()) session().playState = state;
}

void setActive(const Ref<GameObject>& obj, bool active) {
    if (obj) obj->setActive(active);
}

void click() {
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->click();
}

bool tutorialRunning() {
    const auto& running = playEvents().tutorialRunning;
    // An unset callback means that no tutorial is running.
    return running && running();
}

// The score of the game in play; nullptr without one.
int* gameScore() {
    const auto& score = playEvents().score;
    return score ? score() : nullptr;
}

void keepClassicBest() {
    if (const auto& keep = playEvents().keepClassicBest) keep();
}

// The clock of `level` from the goal table; nothing when the table or the
// row is missing (`why` then says which).
std::optional<float> goalTableTime(int level, std::string& why) {
    auto text = ResourceStore::shared().loadTable(kGoalTableAsset);
    if (!text) {
        why = "no goal table";
        return std::nullopt;
    }
    GoalTable table = GoalTable::parse(*text, false);
    std::optional<float> time = table.levelTime(level);
    // The message names row level + 1 because that is the row a level's time comes from.
    if (!time) why = table.whyNoRow(level + 1);
    return time;
}

}  // namespace

void GameClock::Awake() {
    instance = Ref<GameClock>(this);
    // A rebuilt board takes the clock's blocker and notice away.
    boardEvents().boardRebuilt = [self = instance] {
        // The callback holds a reference, not a bare pointer, because the event table can outlive
        // this clock; once the clock is gone it does nothing.
        GameClock* t = self.get();
        if (!t) return;
        if (t->inputBlocker) t->inputBlocker->setActive(false);
        if (t->noMovePanel) t->noMovePanel->setActive(false);
    };
}

void GameClock::bindNames() {
    bindMethod("Pause", [this] { pause(); });
    bindMethod("Resume", [this] { resume(); });
    bindMethod("Restart", [this] { restart(); });
    bindMethod("Home", [this] { goHome(); });
    bindMethod("Next", [this] { nextLevel(); });
    bindMethod("classicLevelUp", [this] { classicLevelUp(); });
    bindOperation("queueScore", [this](const Arg& a) { queueScore(a.asInt()); });
}

void GameClock::Start() {
    // The clock of level N is the time of the row after the level's own.
    int level = session().chosenLevel ? session().chosenLevel->level : 0;
    // Stays as the reason when the row exists but its time is not above 0; goalTableTime replaces
    // it when the table or the row is missing.
    std::string why = "its time is 0";
    std::optional<float> t = goalTableTime(level, why);
    if (!t || *t <= 0) {
        if (session().mode == Mode::Level)
            Log::info("GameClock: no clock for level " + std::to_string(level) +
                      " in the goal table (" + why + "); using " +
                      std::to_string(int(kFallbackLevelTime)) + " s");
        t = kFallbackLevelTime;
    }
    timeLeft = *t;
    // Kept unchanged as the divisor of the bar: 30 s left of 60 fills half.
    fullTime_ = *t;
    // A level's bar starts full, as its seconds do (a pause before the first
    // tick showed "35 s" over an empty bar); classic's bar is the round's score.
    if (clockFill) clockFill->fillAmount = session().mode == Mode::Level ? 1 : 0;
    startRoutine(advertCooldown());
}

void GameClock::runClock(bool running) {
    // Classic mode has no countdown, so there the ticker is switched off whatever is asked.
    if (ticker) ticker->setEnabled(running && session().mode == Mode::Level);
}

void GameClock::tick() {
    // The frame that uses up the time still ends in this branch. With 0.01 s left and a frame of
    // 0.016 s, timeLeft becomes -0.006, and the loss follows on the next tick, which sets it to 0.
    if (timeLeft > 0 && playState() == PlayState::Playing) {
        // The guided tutorial and a panel waiting for the player hold the clock.
        if (!tutorialRunning() && !held) timeLeft -= Time::deltaTime();
        if (clockFill) clockFill->fillAmount = fullTime_ > 0 ? timeLeft / fullTime_ : 0;
        return;
    }
    if (playState() != PlayState::Playing) return;
    // Set before lose() is called, which is why lose() does not turn away a game that is already
    // Lost but relies on lossShown_.
    setPlayState(PlayState::Lost);
    timeLeft = 0;
    if (clockFill) clockFill->fillAmount = 0;
    lose();
    if (ticker) ticker->setEnabled(false);
}

void GameClock::hideHourglassOffer() {
    TurnController* gc = controller();
    if (gc && gc->hourglassOffer && gc->hourglassOffer->activeSelf())
        gc->hourglassOffer->setActive(false);
}

bool GameClock::gameEnded() {
    PlayState state = playState();
    return state == PlayState::Won || state == PlayState::Lost;
}

void GameClock::win() {
    // A lost game stays lost, and a win is shown once. The level's goal
    // check marks the game won a second before it calls this.
    if (playState() == PlayState::Lost || winShown_) return;
    // The play state alone cannot show that the win has been presented, since it may already be
    // Won on the first call.
    winShown_ = true;
    hideHourglassOffer();
    setPlayState(PlayState::Won);
    setActive(inputBlocker, true);
    startRoutine(winSequence());
    Log::debug("game won");
}

Routine GameClock::winSequence() {
    greyOutPieces(true);
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->win();
    co_await wait::seconds(0.4f);
    // The pieces, greyed except for the star piece, stay visible for 0.4 s; the panel follows a
    // second after they are hidden.
    if (PieceSpawner* sp = PieceSpawner::instance.get())
        if (sp->pieceParent) sp->pieceParent->setActive(false);
    co_await wait::seconds(1.0f);
    setActive(winPanel, true);
    if (const auto& shown = playEvents().winPanelShown) shown();
    showFullAdvert();
}

void GameClock::lose() {
    // Classic games do not lose by this path, a won game stays won, and the loss is presented
    // once.
    if (session().mode != Mode::Level || playState() == PlayState::Won || lossShown_) return;
    lossShown_ = true;
    hideHourglassOffer();
    setPlayState(PlayState::Lost);
    setActive(inputBlocker, true);
    // Puts the final score on screen at once, without a count-up.
    if (ScoreKeeper* e = ScoreKeeper::instance.get())
        if (int* score = gameScore()) e->showScore(*score);
    startRoutine(lossSequence());
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->lose();
    if (advertDue) {
        advertDue = false;
        advertRequested = false;
    }
    Log::debug("game lost");
}

Routine GameClock::lossSequence() {
    greyOutPieces(false);
    co_await wait::seconds(0.75f);
    // The panel waits 0.75 s so that the greyed board is seen first.
    setActive(lossPanel, true);
}

void GameClock::greyOutPieces(bool keepStar) {
    PieceSpawner* sp = PieceSpawner::instance.get();
    if (!sp) return;
    TurnController* gc = controller();
    // Without a controller this is null, matches no piece, and the whole board turns grey.
    Piece* star = gc ? gc->starPiece.get() : nullptr;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            Piece* j = sp->pieceAt(x, y);
            if (!j) continue;
            if (keepStar && j == star) continue;
            j->greyOut();
        }
}

void GameClock::pause() {
    // The button clicks even when the state then refuses the pause.
    click();
    if (playState() != PlayState::Playing) return;
    setPlayState(PlayState::Paused);
    setActive(inputBlocker, true);
    setActive(pausePanel, true);
    // Freezes scaled time for the whole program, so every way out of a paused game has to set it
    // back to 1.
    Time::setTimeScale(0);
}

void GameClock::resume() {
    click();
    // A game that is won or lost cannot be reopened from here, and its input blocker stays up.
    if (playState() != PlayState::Paused) return;
    setPlayState(PlayState::Playing);
    Time::setTimeScale(1);
    setActive(inputBlocker, false);
    setActive(pausePanel, false);
}

void GameClock::restart() {
    // Restart can be chosen while paused, and the scale of 0 would carry over into the new game.
    Time::setTimeScale(1);
    PlayEvents& events = playEvents();
    if (session().mode == Mode::Level) {
        // Cleared before the level opens, so the new game does not start with the old points.
        if (int* score = gameScore()) *score = 0;
        if (events.openLevel) events.openLevel(session().chosenLevel);
    } else {
        // The best score is kept before classic starts again at level 1, while the finished game's
        // score is still there.
        keepClassicBest();
        if (events.openClassic) events.openClassic(1);
    }
}

void GameClock::goHome() {
    Time::setTimeScale(1);
    // Level games leave without this step, as the kept best belongs to classic mode.
    if (session().mode != Mode::Level) keepClassicBest();
    if (const auto& home = playEvents().goHome) home();
}

int GameClock::nextMapMarker(int levelPlayed) {
    // Level 296 gives marker 296; from 297 on the result is -1, no move.
    return levelPlayed < 297 ? levelPlayed : -1;
}

void GameClock::nextLevel() {
    Time::setTimeScale(1);
    session().mode = Mode::Level;
    // Read before the callback below runs, since opening the map may change the session's chosen
    // level.
    int level = session().chosenLevel ? session().chosenLevel->level : 0;
    // The map opens with no marker move; the won level's move is set after.
    if (const auto& choose = playEvents().chooseMode) choose(1);
    session().mapMarkerTarget = nextMapMarker(level);
}

void GameClock::toggleMusic(GameObject* button) {
    // The callback receives null when there is no button object.
    if (const auto& toggle = playEvents().toggleMusic)
        toggle(button ? button->getComponent<Button>() : nullptr);
}

void GameClock::classicLevelUp() {
    // Won stops the clock and refuses a pause during the change of level; no win panel is shown.
    setPlayState(PlayState::Won);
    setActive(inputBlocker, true);
    startRoutine(levelUpSequence());
}

Routine GameClock::levelUpSequence() {
    greyOutPieces(true);
    showFullAdvert();
    co_await wait::seconds(1.0f);
    // Without a chosen level the next one is level 1.
    if (const auto& open = playEvents().openClassic)
        open(session().chosenLevel ? session().chosenLevel->level + 1 : 1);
}

void GameClock::showFullAdvert() {
    // Uses up a due advert by clearing both flags; when none is due the call changes nothing.
    if (advertDue) {
        advertDue = false;
        advertRequested = false;
    }
}

Routine GameClock::advertCooldown() {
    for (;;) {
        // The interval runs on regardless of when the flag is used: one used up at 130 s is due
        // again at 238 s, not 249 s.
        co_await wait::seconds(119.0f);
        advertDue = true;
    }
}

void GameClock::queueScore(int score) {
    queuedScore += score;
    // A drain already under way also pays out what was just added; a second one would pay at twice
    // the speed.
    if (draining_) return;
    draining_ = true;
    startRoutine(drainScore());
}

Routine GameClock::drainScore() {
    for (;;) {
        // Leaving play ends the drain but keeps the rest of the queue, which the next queueScore
        // call takes up again.
        if (queuedScore < 1 || playState() != PlayState::Playing) break;
        int* score = gameScore();
        if (!score) break;
        int level = session().chosenLevel ? session().chosenLevel->level : 0;
        int cap = level * 999999;
        // Ten points move per frame, so a queue of 30 is paid in three frames.
        queuedScore -= 10;
        *score += 10;
        // At the cap the score is held there and the drain ends, whatever is still queued.
        if (*score >= cap) {
            *score = cap;
            break;
        }
        // The bar shows the score as a share of the cap: at level 1, 500000 points fill about
        // half.
        if (clockFill) clockFill->fillAmount = cap > 0 ? float(*score) / float(cap) : 0;
        co_await wait::nextFrame();
    }
    // Reached from every exit of the loop; if it stayed true, later points would queue up with
    // nothing to pay them out.
    draining_ = false;
}

}  // namespace zs

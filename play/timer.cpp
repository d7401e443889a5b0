/*
 * Runs the end and the interruptions of a round: the clock, win and loss, pause, leaving the scene
 * and the score payout. Start loads the clock, Tick counts it down, and Win, Lost and ClassicLvUp
 * change the shared GameState first and then start a routine that greys the pieces and, after a
 * wait, shows a panel or opens the next level. Tick, ScoreBar, Pause and Resume check that state,
 * so a finished round stops both the clock and the payout.
 */
#include "play/timer.h"

#include <memory>
#include <optional>
#include <string>

#include "board/piece.h"
#include "board/piece_spawner.h"
#include "modes/classic_rounds.h"
#include "modes/game_session.h"
#include "modes/goal_table.h"
#include "modes/level_setup.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/resources/resource_store.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/effect_spawner.h"
#include "play/game_controller.h"
#include "play/timer_update.h"
#include "presentation/sound_player.h"
#include "progress/navigator.h"
#include "tutorial/tutorial.h"

namespace zs {

namespace {

GameController* controller() {
    return GameController::action.get();
}

int gameState() {
    // With no controller the state reads as PLAYING, and setGameState has no effect.
    GameController* gc = controller();
    return gc ? gc->GameState : Timer::PLAYING;
}

void setGameState(int state) {
    if (GameController* gc = controller()) gc->GameState = state;
}

void setActive(const Ref<GameObject>& obj, bool active) {
    if (obj) obj->setActive(active);
}

void click() {
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->click();
}

// The clock of `level` from the goal table; nothing when the table or the
// row is missing.
std::optional<float> goalTableTime(int level) {
    auto text = ResourceStore::shared().loadTable(kGoalTableAsset);
    if (!text) return std::nullopt;
    return GoalTable::parse(*text).levelTime(level);
}

}  // namespace

// Scene changes go through the long-lived navigation controller (made here
// when the play scene was opened directly).
static Navigator& navigation() {
    return ensureNavigator();
}

void Timer::Awake() {
    timer = Ref<Timer>(this);
}

void Timer::bindNames() {
    bindMethod("Pause", [this] { Pause(); });
    bindMethod("Resume", [this] { Resume(); });
    bindMethod("Restart", [this] { Restart(); });
    bindMethod("Home", [this] { Home(); });
    bindMethod("Next", [this] { Next(); });
    bindMethod("ClassicLvUp", [this] { ClassicLvUp(); });
    bindOperation("ScoreBarProcess", [this](const Arg& a) { ScoreBarProcess(a.asInt()); });
}

void Timer::Start() {
    // The clock of level N is the time of the row after the level's own.
    int level = GameSession::chosenLevel ? GameSession::chosenLevel->level : 0;
    std::optional<float> t = goalTableTime(level);
    // A missing row and a time of zero or less both take the fallback, since a clock at zero would
    // turn the first Tick in play into a loss.
    if (!t || *t <= 0) {
        if (GameSession::mode == 1)
            Log::info("Timer: no clock for level " + std::to_string(level) +
                      " in the goal table; using " + std::to_string(int(FallbackLevelTime)) + " s");
        t = FallbackLevelTime;
    }
    GameTime = *t;
    // _time keeps the full length so that Tick can show the share left: 45 of 60 seconds fills the
    // bar to 0.75.
    _time = *t;
    if (Timebar) Timebar->fillAmount = 0;
    startRoutine(AdsCd());
}

void Timer::TimeTick(bool b) {
    // The clock component runs only in mode 1; in other modes, passing true still switches it off.
    if (update) update->setEnabled(b && GameSession::mode == 1);
}

void Timer::Tick() {
    // One step can carry GameTime below zero: at 0.01 with a 0.02 second frame it ends at -0.01,
    // and the loss follows on the next Tick.
    if (GameTime > 0 && gameState() == PLAYING) {
        // The guided tutorial holds the clock.
        if (!Tutorial::running()) GameTime -= Time::deltaTime();
        if (Timebar) Timebar->fillAmount = _time > 0 ? GameTime / _time : 0;
        return;
    }
    if (gameState() != PLAYING) return;
    setGameState(LOST);
    GameTime = 0;
    if (Timebar) Timebar->fillAmount = 0;
    Lost();
    if (update) update->setEnabled(false);
}

void Timer::hideShalou() {
    GameController* gc = controller();
    if (gc && gc->ShalouUI && gc->ShalouUI->activeSelf()) gc->ShalouUI->setActive(false);
}

void Timer::Win() {
    hideShalou();
    setGameState(WIN);
    setActive(NoSelect, true);
    startRoutine(WinRoutine());
    Log::info("WIN");
}

Routine Timer::WinRoutine() {
    DisableJewel(true);
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->win();
    co_await wait::seconds(0.4f);
    if (PieceSpawner* sp = PieceSpawner::instance.get())
        if (sp->pieceParent) sp->pieceParent->setActive(false);
    // The panel appears about 1.4 seconds after the win, one second after the pieces are hidden.
    co_await wait::seconds(1.0f);
    setActive(WinPanel, true);
    if (LevelSetup* levelSetup = LevelSetup::instance.get()) levelSetup->complete = false;
    showFullAds();
}

void Timer::Lost() {
    if (GameSession::mode != 1) return;
    hideShalou();
    setGameState(LOST);
    setActive(NoSelect, true);
    if (EffectSpawner* e = EffectSpawner::effect.get())
        if (GameSession* info = GameSession::instance.get()) e->SetScore(info->score);
    startRoutine(LostRoutine());
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->lose();
    if (isAds) {
        isAds = false;
        isreq = false;
    }
    Log::info("LOSE");
}

Routine Timer::LostRoutine() {
    DisableJewel(false);
    co_await wait::seconds(0.75f);
    setActive(LossPanel, true);
}

void Timer::DisableJewel(bool b) {
    PieceSpawner* sp = PieceSpawner::instance.get();
    if (!sp) return;
    GameController* gc = controller();
    // On a win the star piece is spared. With no star set this is null and matches no piece, so
    // all of them are greyed.
    Piece* star = gc ? gc->JewelStar.get() : nullptr;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            Piece* j = sp->pieceAt(x, y);
            if (!j) continue;
            if (b && j == star) continue;
            j->greyOut();
        }
}

void Timer::Pause() {
    click();
    // Only a running round can pause, so a win or loss is not overwritten by PAUSE; the click
    // sounds either way.
    if (gameState() != PLAYING) return;
    setGameState(PAUSE);
    setActive(NoSelect, true);
    setActive(PauseUI, true);
    Time::setTimeScale(0);
}

void Timer::Resume() {
    click();
    if (gameState() != PAUSE) return;
    setGameState(PLAYING);
    Time::setTimeScale(1);
    setActive(NoSelect, false);
    setActive(PauseUI, false);
}

void Timer::Restart() {
    // Pause sets the time scale to 0, so it is put back before leaving; otherwise the next scene
    // would start with time stopped.
    Time::setTimeScale(1);
    if (GameSession::mode == 1) {
        if (GameSession* info = GameSession::instance.get()) info->score = 0;
        navigation().openLevel(GameSession::chosenLevel);
    } else {
        if (ClassicRounds* j = ClassicRounds::instance.get()) j->keepBestScore();
        navigation().openClassic(1);
    }
}

void Timer::Home() {
    Time::setTimeScale(1);
    if (GameSession::mode != 1)
        if (ClassicRounds* j = ClassicRounds::instance.get()) j->keepBestScore();
    navigation().goHome();
}

int Timer::nextMapMarker(int levelPlayed) {
    // Level 296 gives 296, while 297 and above give -1.
    return levelPlayed < 297 ? levelPlayed : -1;
}

void Timer::Next() {
    Time::setTimeScale(1);
    GameSession::mode = 1;
    int level = GameSession::chosenLevel ? GameSession::chosenLevel->level : 0;
    // The map opens with no marker move; the won level's move is set after.
    navigation().chooseMode(1);
    MapCamera::markerTarget = nextMapMarker(level);
}

void Timer::Music(GameObject* button) {
    navigation().toggleMusic(button ? button->getComponent<Button>() : nullptr);
}

void Timer::Sound(GameObject* /*button*/) {}

void Timer::ClassicLvUp() {
    setGameState(WIN);
    setActive(NoSelect, true);
    startRoutine(LvUpRoutine());
}

Routine Timer::LvUpRoutine() {
    DisableJewel(true);
    showFullAds();
    co_await wait::seconds(1.0f);
    // Level 3 leads to 4; with no chosen level, classic opens at 1.
    navigation().openClassic(GameSession::chosenLevel ? GameSession::chosenLevel->level + 1 : 1);
}

void Timer::showFullAds() {
    // The flag is spent here and goes up again at the next 119 second mark of AdsCd.
    if (isAds) {
        isAds = false;
        isreq = false;
    }
}

Routine Timer::AdsCd() {
    for (;;) {
        co_await wait::seconds(119.0f);
        isAds = true;
    }
}

void Timer::ScoreBarProcess(int score) {
    ScoreStack += score;
    // A running ScoreBar picks up the added points by itself; a second one would pay out twice as
    // fast.
    if (startplus) return;
    startplus = true;
    startRoutine(ScoreBar());
}

Routine Timer::ScoreBar() {
    for (;;) {
        if (ScoreStack < 1 || gameState() != PLAYING) break;
        GameSession* info = GameSession::instance.get();
        if (!info) break;
        int level = GameSession::chosenLevel ? GameSession::chosenLevel->level : 0;
        int cap = level * 999999;
        // Points are paid in tens, one step per frame. A stack of 25 pays 30 and ends at -5, and
        // that debt is taken off the next request.
        ScoreStack -= 10;
        info->score += 10;
        if (info->score >= cap) {
            info->score = cap;
            break;
        }
        if (Timebar) Timebar->fillAmount = cap > 0 ? float(info->score) / float(cap) : 0;
        co_await wait::nextFrame();
    }
    // Each way out of the loop passes here, so a later request can start a new payout, including
    // points left in ScoreStack when play stopped.
    startplus = false;
}

}  // namespace zs

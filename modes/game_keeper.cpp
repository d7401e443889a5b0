#include "modes/game_keeper.h"
#include "session/game_session.h"

#include "modes/classic_rounds.h"
#include "modes/current_game.h"
#include "modes/goal_slot.h"
#include "platform/core/log.h"
#include "play/board_rest.h"

namespace zs {

void GameKeeper::Awake() {
    instance = Ref<GameKeeper>(this);
    if (session().mode == Mode::Level || !session().resumeClassic) return;
    session().resumeClassic = false;
    pending_ = readClassicSave();
}

void GameKeeper::LateUpdate() {
    if (session().mode == Mode::Level) {
        keepLevelGame();
        return;
    }
    // Guided games are played again from their start, never saved.
    if (tutorialRunning()) return;
    PlayState state = session().playState;
    if (state == PlayState::Starting) return;
    if (pending_) {
        if (state != PlayState::Playing) return;
        resumeClassicGame();
    }
    if (state == PlayState::Won || state == PlayState::Lost) {
        // A finished game is not offered again.
        if (!ended_) clearClassicSave();
        ended_ = true;
        return;
    }
    // The board is looked at a few times a second: a save a quarter of a
    // second old is as good, and the look goes over every piece.
    if (++framesSinceLook_ < kFramesBetweenLooks) return;
    framesSinceLook_ = 0;
    ClassicRounds* rounds = ClassicRounds::instance.get();
    bool rest = boardAtRest();
    if (rest && rounds) {
        int score = CurrentGame::instance ? CurrentGame::instance->score : 0;
        if (!wasAtRest_ || score != restScore_ || rounds->awardPanelOpen != restAwardOpen_ ||
            rounds->awardsItem != restAwardsItem_)
            keepClassicGame();
    }
    wasAtRest_ = rest;
}

void GameKeeper::keepLevelGame() {
    PlayState state = session().playState;
    if (state == PlayState::Won || state == PlayState::Lost) {
        if (levelMarked_ && !ended_) clearUnfinishedLevel();
        ended_ = true;
        return;
    }
    // Marked once: leaving through the game's buttons clears the mark
    // (Navigator), and it must stay cleared until the scene changes.
    if (state == PlayState::Playing && !levelMarked_ && session().chosenLevel) {
        markUnfinishedLevel(session().chosenLevel->level);
        levelMarked_ = true;
    }
}

void GameKeeper::keepClassicGame() {
    ClassicRounds* rounds = ClassicRounds::instance.get();
    if (!rounds || session().mode == Mode::Level || ended_ || pending_ || tutorialRunning() ||
        !boardAtRest())
        return;
    ClassicSnapshot s = rounds->captureSnapshot();
    // A game not yet played is not worth offering again.
    if (s.round > 1 || s.score > 0) writeClassicSave(s);
    restScore_ = s.score;
    restAwardOpen_ = s.awardPanelOpen;
    restAwardsItem_ = s.awardsItem;
}

void GameKeeper::OnApplicationPause(bool paused) {
    // The system may end a game in the background without warning; the
    // runtime saves the preferences right after this.
    if (paused) keepClassicGame();
}

void GameKeeper::resumeClassicGame() {
    ClassicSnapshot s = *pending_;
    pending_.reset();
    ClassicRounds* rounds = ClassicRounds::instance.get();
    std::string fault = "no classic rounds in this scene";
    if (!rounds || !rounds->restoreSnapshot(s, fault)) {
        Log::info("Saved classic game not dealt again (" + fault + "); a new game goes on");
        return;
    }
    Log::debug("Classic game continued: round " + std::to_string(s.round) + ", " +
               std::to_string(s.score) + " points");
}

}  // namespace zs

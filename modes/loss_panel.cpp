#include "modes/loss_panel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "modes/game_session.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/timer.h"

namespace zs {

namespace {

void show(const Ref<Text>& t, int value) {
    if (Text* text = t.get()) text->text = std::to_string(value);
}

LevelRecord& played() {
    if (!GameSession::chosenLevel) GameSession::chosenLevel = std::make_shared<LevelRecord>();
    return *GameSession::chosenLevel;
}

}  // namespace

void LossPanel::Start() {
    int64_t score = GameSession::instance ? GameSession::instance->score : 0;
    // A classic score counts the classic levels below the current one.
    if (GameSession::mode != 1)
        score += int64_t(std::max(played().level - 1, 0)) * Timer::ClassicBaseScore;
    shownScore_ = static_cast<int>(std::clamp<int64_t>(score, INT_MIN, INT_MAX));
    show(scoreText, shownScore_);
    show(bestText, getBestScore(shownScore_));
}

int LossPanel::getBestScore(int score) {
    LevelRecord& p = played();
    if (GameSession::mode == 1) return p.bestScore;
    // The stored high score may be above the record's when the record was
    // made without it; it is never lowered.
    PreferenceStore& prefs = PreferenceStore::current();
    p.bestScore = std::max(p.bestScore, prefs.getInt(GameSession::kClassicHighScoreKey, 0));
    if (p.bestScore < score) {
        p.bestScore = score;
        prefs.setInt(GameSession::kClassicHighScoreKey, score);
    }
    return p.bestScore;
}

}  // namespace zs

#include "modes/loss_panel.h"
#include "session/game_session.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "modes/current_game.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "session/stored_names.h"

namespace zs {

namespace {

void show(const Ref<Text>& t, int value) {
    if (Text* text = t.get()) text->text = std::to_string(value);
}

LevelRecord& played() {
    if (!session().chosenLevel) session().chosenLevel = std::make_shared<LevelRecord>();
    return *session().chosenLevel;
}

}  // namespace

void LossPanel::Start() {
    int64_t score = CurrentGame::instance ? CurrentGame::instance->score : 0;
    // A classic score counts the classic levels below the current one.
    if (session().mode != Mode::Level)
        score += int64_t(std::max(played().level - 1, 0)) * GameClock::kClassicBaseScore;
    shownScore_ = static_cast<int>(std::clamp<int64_t>(score, INT_MIN, INT_MAX));
    show(scoreText, shownScore_);
    show(bestText, getBestScore(shownScore_));
}

int LossPanel::getBestScore(int score) {
    LevelRecord& p = played();
    if (session().mode == Mode::Level) return p.bestScore;
    // The stored high score may be above the record's when the record was
    // made without it; it is never lowered.
    PreferenceStore& prefs = PreferenceStore::current();
    p.bestScore = std::max(p.bestScore, prefs.getInt(kClassicHighScoreKey, 0));
    if (p.bestScore < score) {
        p.bestScore = score;
        prefs.setInt(kClassicHighScoreKey, score);
    }
    return p.bestScore;
}

}  // namespace zs

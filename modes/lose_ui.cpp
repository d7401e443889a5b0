#include "modes/lose_ui.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "modes/player_info.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/timer.h"

namespace zs {

namespace {

void show(const Ref<Text>& t, int value) {
    if (Text* text = t.get()) text->text = std::to_string(value);
}

Player& played() {
    if (!PLayerInfo::MapPlayer) PLayerInfo::MapPlayer = std::make_shared<Player>();
    return *PLayerInfo::MapPlayer;
}

}  // namespace

void LoseUI::Start() {
    int64_t score = PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
    // A classic score counts the classic levels below the current one.
    if (PLayerInfo::MODE != 1)
        score += int64_t(std::max(played().Level - 1, 0)) * Timer::ClassicBaseScore;
    playerScore = static_cast<int>(std::clamp<int64_t>(score, INT_MIN, INT_MAX));
    show(Score, playerScore);
    show(Best, getBestScore(playerScore));
}

int LoseUI::getBestScore(int score) {
    Player& p = played();
    if (PLayerInfo::MODE == 1) return p.HightScore;
    // The stored high score may be above the record's when the record was
    // made without it; it is never lowered.
    PreferenceStore& prefs = PreferenceStore::current();
    p.HightScore = std::max(p.HightScore, prefs.getInt(PLayerInfo::KEY_CLASSIC_HISCORE, 0));
    if (p.HightScore < score) {
        p.HightScore = score;
        prefs.setInt(PLayerInfo::KEY_CLASSIC_HISCORE, score);
    }
    return p.HightScore;
}

}  // namespace zs

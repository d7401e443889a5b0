#include "modes/win_ui.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "modes/player_info.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/timer.h"
#include "progress/data_loader.h"
#include "services/record_player_actions.h"

namespace zs {

namespace {

void show(const Ref<Text>& t, int value) {
    if (Text* text = t.get()) text->text = std::to_string(value);
}

bool levelMode() {
    return PLayerInfo::MODE == 1;
}

Player& played() {
    if (!PLayerInfo::MapPlayer) PLayerInfo::MapPlayer = std::make_shared<Player>();
    return *PLayerInfo::MapPlayer;
}

// A level record handed in from outside the progress list (a level started
// without the map) must not lower the saved best score when it is saved.
void keepSavedBest() {
    if (!levelMode()) return;
    std::shared_ptr<Player> saved = DataLoader::recordOf(played().Level);
    if (saved && saved != PLayerInfo::MapPlayer)
        played().HightScore = std::max(played().HightScore, saved->HightScore);
}

}  // namespace

void WinUI::OnEnable() {
    for (const Ref<GameObject>& s : Stargold)
        if (s) s->setActive(false);
    keepSavedBest();
    float gametime = Timer::timer ? Timer::timer->GameTime : 0.0f;
    show(TimeBonus, secondsLeft(gametime));
    int score = PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
    playerScore = getGameScore(score, gametime);
    show(Score, playerScore);
    show(Best, getBestScore(playerScore));
    LastLevel();
    star = getGameStar(playerScore);
    startRoutine(StarAnimation(star));
    SaveData();
    RecordPlayerActions::RecordOperationSequence("WonGame");
}

int WinUI::secondsLeft(float gametime) {
    // The clock never holds more than a few minutes; anything beyond a day
    // is a broken value and counts as none.
    constexpr float kMost = 86400;
    float s = std::trunc(std::fabs(gametime));
    return std::isfinite(s) && s <= kMost ? static_cast<int>(s) : 0;
}

int WinUI::getGameScore(int playerscore, float gametime) const {
    int64_t total = int64_t(playerscore) + int64_t(secondsLeft(gametime)) * kPointsPerSecond;
    return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

int WinUI::getBestScore(int score) {
    Player& p = played();
    if (p.HightScore < score) p.HightScore = score;
    return p.HightScore;
}

void WinUI::LastLevel() {
    if (!levelMode()) return;
    PreferenceStore& prefs = PreferenceStore::current();
    int level = played().Level;
    if (prefs.getInt(KEY_LAST_LEVEL, 0) < level) prefs.setInt(KEY_LAST_LEVEL, level);
}

int WinUI::starsFor(double fraction) {
    // More time than the full clock (time pieces) still rates as the best.
    if (fraction > 0.66) return 3;
    if (fraction > 0.33) return 2;
    return 1;
}

int WinUI::getGameStar(int /*score*/) {
    double fraction = slider0 ? double(slider0->value) : 0.0;
    int stars = starsFor(fraction);
    played().Stars = stars;
    return stars;
}

Routine WinUI::StarAnimation(int stars) {
    for (int i = 0; i < stars; ++i) {
        if (size_t(i) < Stargold.size() && Stargold[size_t(i)])
            Stargold[size_t(i)]->setActive(true);
        co_await wait::seconds(kStarInterval);
    }
}

void WinUI::SaveData() {
    if (!levelMode()) return;
    int level = played().Level;
    if (level < 1 || level > PlayerUtils::kLoadedLevels) {
        Log::info("WinUI: level " + std::to_string(level) +
                  " has no place in the saved progress; nothing saved");
        return;
    }
    DataLoader::ensureLoaded();
    PlayerList& list = DataLoader::MyData;
    list[size_t(level - 1)] = PLayerInfo::MapPlayer;
    // A won level is open, also when it was reached without the map.
    played().Locked = false;
    if (level <= kLastLevelWithNext && size_t(level) < list.size())
        list[size_t(level)]->Locked = false;
    DataLoader::SaveProgress();
}

}  // namespace zs

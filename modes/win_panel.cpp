#include "modes/win_panel.h"
#include "session/game_session.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "modes/current_game.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "session/action_log.h"
#include "session/progress_list.h"
#include "session/stored_names.h"

namespace zs {

namespace {

void show(const Ref<Text>& t, int value) {
    if (Text* text = t.get()) text->text = std::to_string(value);
}

bool levelMode() {
    return session().mode == Mode::Level;
}

LevelRecord& played() {
    if (!session().chosenLevel) session().chosenLevel = std::make_shared<LevelRecord>();
    return *session().chosenLevel;
}

// A level record handed in from outside the progress list (a level started
// without the map) must not lower the saved best score or stars when it is
// saved.
void keepSavedBest() {
    if (!levelMode()) return;
    std::shared_ptr<LevelRecord> saved = ProgressList::recordOf(played().level);
    if (saved && saved != session().chosenLevel) {
        played().bestScore = std::max(played().bestScore, saved->bestScore);
        played().stars = std::max(played().stars, saved->stars);
    }
}

}  // namespace

void WinPanel::OnEnable() {
    for (const Ref<GameObject>& s : goldStars)
        if (s) s->setActive(false);
    keepSavedBest();
    float timeLeft = GameClock::instance ? GameClock::instance->timeLeft : 0.0f;
    int score = CurrentGame::instance ? CurrentGame::instance->score : 0;
    shownScore_ = getGameScore(score, timeLeft);
    // Shown as a sum: play score + time bonus = total.
    int seconds = secondsLeft(timeLeft);
    show(playScoreText, score);
    if (Text* caption = timeBonusCaption.get()) caption->text = timeBonusLine(seconds);
    if (Text* bonus = timeBonusText.get())
        bonus->text = "+" + std::to_string(int64_t(seconds) * kPointsPerSecond);
    show(scoreText, shownScore_);
    show(bestText, getBestScore(shownScore_));
    recordHighestLevel();
    stars_ = getGameStar(shownScore_);
    startRoutine(showStars(stars_));
    saveProgress();
    ActionLog::report(kWonGameEvent);
}

int WinPanel::secondsLeft(float timeLeft) {
    // The clock never holds more than a few minutes; anything beyond a day
    // is a broken value and counts as none.
    constexpr float kMost = 86400;
    float s = std::trunc(std::fabs(timeLeft));
    return std::isfinite(s) && s <= kMost ? static_cast<int>(s) : 0;
}

std::string WinPanel::timeBonusLine(int seconds) {
    return "Time bonus " + std::to_string(seconds) + " s \u00d7 " +
           std::to_string(kPointsPerSecond);
}

int WinPanel::getGameScore(int playScore, float timeLeft) const {
    int64_t total = int64_t(playScore) + int64_t(secondsLeft(timeLeft)) * kPointsPerSecond;
    return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

int WinPanel::getBestScore(int score) {
    LevelRecord& p = played();
    if (p.bestScore < score) p.bestScore = score;
    return p.bestScore;
}

void WinPanel::recordHighestLevel() {
    if (!levelMode()) return;
    PreferenceStore& prefs = PreferenceStore::current();
    int level = played().level;
    if (prefs.getInt(kLastLevelKey, 0) < level) prefs.setInt(kLastLevelKey, level);
}

int WinPanel::starsFor(double fraction) {
    // More time than the full clock (time pieces) still rates as the best.
    if (fraction > 0.66) return 3;
    if (fraction > 0.33) return 2;
    return 1;
}

int WinPanel::getGameStar(int /*score*/) {
    double fraction = timeSlider ? double(timeSlider->value) : 0.0;
    int stars = starsFor(fraction);
    // The panel shows this game's stars; the record keeps the player's best.
    played().stars = std::max(played().stars, stars);
    return stars;
}

Routine WinPanel::showStars(int stars) {
    for (int i = 0; i < stars; ++i) {
        if (size_t(i) < goldStars.size() && goldStars[size_t(i)])
            goldStars[size_t(i)]->setActive(true);
        co_await wait::seconds(kStarInterval);
    }
}

void WinPanel::saveProgress() {
    if (!levelMode()) return;
    int level = played().level;
    if (level < 1 || level > SavedProgress::kLoadedLevels) {
        Log::info("WinPanel: level " + std::to_string(level) +
                  " has no place in the saved progress; nothing saved");
        return;
    }
    ProgressList::ensureLoaded();
    LevelRecords& list = session().records;
    list[size_t(level - 1)] = session().chosenLevel;
    // A won level is open, also when it was reached without the map.
    played().locked = false;
    if (level <= kLastLevelWithNext && size_t(level) < list.size())
        list[size_t(level)]->locked = false;
    ProgressList::save();
}

}  // namespace zs

#include "play/clock_bar.h"

#include <cmath>
#include <string>

#include "audio/sound_player.h"
#include "platform/ui/widgets.h"
#include "play/clock_ticker.h"
#include "play/game_clock.h"
#include "session/game_session.h"

namespace zs {

namespace {

// The warning's colours: the number turns red, the bar flashes pink.
constexpr Color kWarningNumber{1.0f, 0.35f, 0.3f, 1};
constexpr Color kFlash{1.0f, 0.55f, 0.55f, 1};

// True while the level clock counts down: level mode, play open, the ticker on.
bool clockRunning(const GameClock& clock) {
    return session().mode == Mode::Level && session().playState == PlayState::Playing &&
           clock.ticker && clock.ticker->enabled();
}

}  // namespace

int ClockBar::shownSeconds(float timeLeft) {
    if (!std::isfinite(timeLeft) || timeLeft <= 0) return 0;
    // A clock holds a few minutes; a day caps a broken value.
    return static_cast<int>(std::ceil(std::fmin(timeLeft, 86400.0f)));
}

std::string ClockBar::secondsLabel(int seconds) {
    return std::to_string(seconds) + " s";
}

bool ClockBar::warns(float timeLeft) {
    return timeLeft > 0 && timeLeft <= kWarningSeconds;
}

void ClockBar::LateUpdate() {
    if (image && slider) slider->value = image->fillAmount;
    GameClock* clock = GameClock::instance.get();
    if (!clock) return;
    float timeLeft = clock->timeLeft;
    if (Text* t = secondsText.get()) {
        // A won game's bar shows the whole seconds the time bonus counts.
        bool won = session().playState == PlayState::Won;
        std::string shown =
            secondsLabel(won ? shownSeconds(std::trunc(timeLeft)) : shownSeconds(timeLeft));
        if (t->text != shown) t->text = shown;
    }
    // Time given back (a time piece) starts the warning afresh; a pause
    // only stops it, so its second does not tick twice.
    if (!warns(timeLeft)) lastTick_ = -1;
    showWarning(clockRunning(*clock) && warns(timeLeft), timeLeft);
}

void ClockBar::showWarning(bool on, float timeLeft) {
    warning_ = on;
    Text* number = secondsText.get();
    if (!warning_) {
        if (number) {
            number->color = Color::white();
            number->transform().setLocalScale({1, 1, 1});
        }
        if (image) image->color = Color::white();
        return;
    }
    int second = shownSeconds(timeLeft);
    if (second != lastTick_) {
        lastTick_ = second;
        ++ticks_;
        if (SoundPlayer* s = SoundPlayer::instance.get()) {
            if (second <= kUrgentSeconds)
                s->urgentClockTick();
            else
                s->clockTick();
        }
    }
    // Each second starts with a beat that fades before the next one.
    float beat = timeLeft - std::floor(timeLeft);
    beat *= beat;
    if (number) {
        number->color = kWarningNumber;
        float scale = 1 + 0.3f * beat;
        number->transform().setLocalScale({scale, scale, 1});
    }
    if (image) image->color = Color::lerp(Color::white(), kFlash, beat);
}

}  // namespace zs

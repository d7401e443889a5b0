#pragma once

#include <string>

#include "platform/engine/engine.h"

namespace zs {

class Image;
class Slider;
class Text;

// The level clock's bar: mirrors its filled image onto a slider after every
// frame's updates, shows the whole seconds left on the bar and, in the last
// seconds of a running clock, pulses the bar and its number and ticks once a
// second, more strongly in the very last ones. Presentation only: the clock itself runs in
// GameClock.
class ClockBar : public BehaviourT<ClockBar> {
public:
    // The warning covers the last this many seconds.
    static constexpr float kWarningSeconds = 10;
    // The ticks of the last this many seconds are the stronger ones.
    static constexpr int kUrgentSeconds = 3;

    Ref<Image> image;
    Ref<Slider> slider;
    // The seconds left, drawn on the bar (a child of the bar's image, so it
    // hides with it in classic mode).
    Ref<Text> secondsText;

    void LateUpdate() override;

    // The seconds shown for a time left: whole seconds, rounded up, so the
    // number reaches 0 only when the time is up.
    static int shownSeconds(float timeLeft);
    // The text on the bar for that many seconds: "9 s".
    static std::string secondsLabel(int seconds);
    // Whether a clock with this time left warns: above 0, at most
    // kWarningSeconds.
    static bool warns(float timeLeft);

    bool warning() const { return warning_; }
    // Ticks played since the scene started.
    int ticks() const { return ticks_; }

private:
    void showWarning(bool on, float timeLeft);

    bool warning_ = false;
    int lastTick_ = -1;
    int ticks_ = 0;
};

}  // namespace zs

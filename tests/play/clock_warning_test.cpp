#include "play_fixture.h"
#include "session/game_session.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/ui/widgets.h"
#include "play/clock_bar.h"

namespace zs::test {
namespace {

// The time bar's number and the warning of the clock's last ten seconds.
class ClockWarningTest : public PlayTest {
protected:
    ClockBar& bar() { return *Engine::get().findObjectOfType<ClockBar>(); }
    Text& number() { return *bar().secondsText; }
    // The tick-like effects asked for since the `from`-th effect: the two
    // ticks and the button click they must not be mistaken for.
    std::vector<std::string> ticksSince(size_t from) {
        std::vector<std::string> all = static_cast<HeadlessAudio&>(Audio::backend()).effects();
        std::vector<std::string> out;
        for (size_t i = from; i < all.size(); ++i)
            if (all[i] == kTickSound || all[i] == kTickUrgentSound || all[i] == kClickSound)
                out.push_back(all[i]);
        return out;
    }
    size_t effectsSoFar() { return static_cast<HeadlessAudio&>(Audio::backend()).effects().size(); }
};

TEST_F(ClockWarningTest, SecondsRoundUpAndTheWarningCoversTheLastTen) {
    struct Case {
        float timeLeft;
        int shown;
        bool warns;
    };
    const Case cases[] = {
        {90, 90, false},  {10.01f, 11, false},
        {10, 10, true},   {9.99f, 10, true},
        {0.01f, 1, true}, {0, 0, false},
        {-1, 0, false},   {std::numeric_limits<float>::quiet_NaN(), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        EXPECT_EQ(ClockBar::shownSeconds(c.timeLeft), c.shown);
        EXPECT_EQ(ClockBar::warns(c.timeLeft), c.warns);
    }
}

TEST_F(ClockWarningTest, TheLastTenSecondsPulseAndTickOnceASecond) {
    clockTable("30");
    Audio::setBackend(std::make_shared<HeadlessAudio>());
    start(kPlayScene, 1);
    untilPlaying();
    d().frames(1);
    EXPECT_EQ(number().text, ClockBar::secondsLabel(ClockBar::shownSeconds(clock().timeLeft)));

    // Just before the last ten seconds: no warning yet.
    clock().timeLeft = 10.3f;
    d().seconds(0.2f);
    EXPECT_EQ(number().text, "11 s");
    EXPECT_FALSE(bar().warning());
    EXPECT_EQ(bar().ticks(), 0);
    EXPECT_FLOAT_EQ(number().transform().localScale().x, 1.0f);
    size_t before = effectsSoFar();

    // From 10 s on: a tick as each second begins, and the number pulses.
    d().seconds(0.2f);
    EXPECT_TRUE(bar().warning());
    EXPECT_EQ(number().text, "10 s");
    EXPECT_EQ(bar().ticks(), 1);
    float smallest = 2, largest = 0;
    for (int i = 0; i < 60; ++i) {
        d().frames(1);
        float s = number().transform().localScale().x;
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
    }
    EXPECT_EQ(bar().ticks(), 2);
    EXPECT_EQ(ticksSince(before), std::vector<std::string>(2, kTickSound));
    EXPECT_GT(largest, 1.2f);
    EXPECT_LT(smallest, 1.05f);

    // A paused clock neither ticks nor pulses.
    clock().pause();
    d().seconds(3);
    EXPECT_FALSE(bar().warning());
    EXPECT_EQ(bar().ticks(), 2);
    EXPECT_FLOAT_EQ(number().transform().localScale().x, 1.0f);
    clock().resume();
    before = effectsSoFar();

    // One tick for each of the seconds 10 to 1, none at the end; after 8 to
    // 4, the seconds 3, 2 and 1 tick the stronger tick.
    d().seconds(9.5f);
    EXPECT_EQ(session().playState, PlayState::Lost);
    EXPECT_EQ(bar().ticks(), 10);
    std::vector<std::string> expected(5, kTickSound);
    expected.insert(expected.end(), 3, kTickUrgentSound);
    EXPECT_EQ(ticksSince(before), expected);
    EXPECT_EQ(number().text, "0 s");
    EXPECT_FALSE(bar().warning());
}

// A won game's bar shows the whole seconds the win panel's time bonus counts.
TEST_F(ClockWarningTest, AWonGameShowsTheSecondsOfTheTimeBonus) {
    clockTable("30");
    start(kPlayScene, 1);
    untilPlaying();
    clock().timeLeft = 20.6f;
    d().frames(1);
    EXPECT_EQ(number().text, "21 s");
    clock().win();
    d().frames(1);
    EXPECT_EQ(number().text, "20 s");
}

}  // namespace
}  // namespace zs::test

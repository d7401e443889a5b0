// The settings that change play as it goes: each applies at once, and none
// changes the game's state or its timing, only what is shown.

#include <cmath>
#include <string>
#include <vector>

#include "board/board_text.h"
#include "modes/modes_fixture.h"
#include "platform/animation/animation.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/move_finder.h"
#include "presentation/piece_outline.h"
#include "session/game_session.h"
#include "session/settings.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

// Plays short classic games under chosen preferences and reads back what is on screen. Each helper
// steps the game by whole frames through the driver, so results can be compared frame by frame or
// turned into seconds.
class SettingsInPlayTest : public ModesTest {
protected:
    void startClassic(const std::vector<std::pair<std::string, int>>& prefs) {
        // The old driver and engine go before start() builds new ones. A test can therefore play
        // several games in a row, each started with its own preferences.
        driver_.reset();
        Engine::get().reset();
        start(0, 0, prefs);
        untilPlaying();
    }
    float bannerX() {
        return rounds().roundText->gameObject()->getComponent<RectTransform>()->anchoredPosition.x;
    }
    // Looks at the picture of each piece on the 7 by 9 board. Empty cells, pieces without a
    // picture and pictures without an animation are passed over, and one playing hint clip is
    // enough.
    static bool hintShown() {
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y)
                if (Piece* p = PieceSpawner::instance->pieceAt(x, y); p && p->render)
                    if (auto* a = p->render->gameObject()->getComponent<Animation>();
                        a && a->isPlaying(kHintClip))
                        return true;
        return false;
    }
    // Seconds of quiet play until a hint shows, up to `limit`; -1 for none.
    float secondsToHint(float limit) {
        // The check comes after the frame has run, so counting starts at 1. At 60 frames a second
        // a hint first seen after frame 180 gives 3.0, and a limit of 20 means 1200 frames.
        for (int frame = 1; frame <= int(limit * 60); ++frame) {
            d().frames(1);
            if (hintShown()) return float(frame) / 60;
        }
        return -1;
    }

    // What the game's state is in each frame of a round change.
    struct Frame {
        // Two frames are equal only when the round, both flags and the whole board text match.
        // Banner position is left out on purpose: it is what the setting may change, so it is kept
        // apart in Run.
        int round;
        bool changingRound;
        bool blocked;
        std::vector<std::string> board;
        bool operator==(const Frame&) const = default;
    };
    // The three lists run in step: index i is the same frame in each. homeX is read before the
    // round change begins, so it is the banner's resting place.
    struct Run {
        std::vector<Frame> frames;
        std::vector<float> bannerXs;
        std::vector<bool> fades;
        float homeX = 0;
    };
    Run roundChange(bool reducedMotion) {
        startClassic({{kReducedMotionKey, reducedMotion ? 1 : 0}});
        Run run;
        run.homeX = bannerX();
        // A score 10 above the round's goal sets off the change to round 2. The 150 frames
        // recorded after it are 2.5 seconds.
        ScoreKeeper::instance->showScore(ClassicRounds::kRoundScore + 10);
        for (int i = 0; i < 150; ++i) {
            d().frames(1);
            run.frames.push_back({rounds().roundNumber, rounds().changingRound,
                                  gc().inputBlocker->activeSelf(), boardToText()});
            run.bannerXs.push_back(bannerX());
            run.fades.push_back(rounds().bannerFade->activeSelf());
        }
        return run;
    }
};

TEST_F(SettingsInPlayTest, ReducedMotionShowsTheRoundBannerStillAndKeepsEveryFrameOfTheGame) {
    Run moving = roundChange(false);
    Run still = roundChange(true);
    // Shows that the round really changed. Two runs in which nothing happened would also be equal
    // and prove nothing.
    ASSERT_EQ(moving.frames.front().round, 2);
    EXPECT_EQ(still.frames, moving.frames) << "the same game, frame by frame";
    EXPECT_EQ(still.fades, moving.fades) << "the banner shows for the same frames";

    int sliding = 0;
    // Adds one for each frame where the banner is neither at rest nor in the middle, which is when
    // it is sliding.
    for (float x : moving.bannerXs) sliding += x != moving.homeX && x != 0;
    EXPECT_GT(sliding, 60) << "without reduced motion the banner crosses the screen";
    for (size_t i = 0; i < still.bannerXs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(still.bannerXs[i], still.fades[i] ? 0.0f : still.homeX)
            << "in the middle while shown, home otherwise: never between";
    }
}

TEST_F(SettingsInPlayTest, TheHintDelayIsWhatIsChosenAndAChangeCountsFromItsMoment) {
    struct Case {
        int stored;
        float hintAt;  // -1: none within 20 s
    };
    // A stored 0 switches hints off, so that case waits out all 1200 frames. The tolerance of 0.05
    // s is three frames.
    for (Case c : {Case{3, 3.0f}, Case{5, 5.0f}, Case{10, 10.0f}, Case{0, -1}}) {
        SCOPED_TRACE(c.stored);
        startClassic({{kHintDelayKey, c.stored}});
        float at = secondsToHint(20);
        if (c.hintAt < 0)
            EXPECT_EQ(at, -1);
        else
            EXPECT_NEAR(at, c.hintAt, 0.05f);
    }

    // Changed in the middle of a game: the new delay counts from then, and
    // hints switched off take the shown one away.
    startClassic({});
    // These two seconds are under the default delay. If the quiet time already spent counted
    // towards the new delay of 3, the hint would come after about 1 second instead of 3.
    d().seconds(2);
    settings().setHintDelay(3);
    EXPECT_NEAR(secondsToHint(10), 3.0f, 0.05f);
    // secondsToHint returned at the frame where a hint showed, so one is on screen now and must be
    // gone a frame later.
    settings().setHintDelay(0);
    d().frames(1);
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(secondsToHint(20), -1);
}

TEST_F(SettingsInPlayTest, PieceOutlinesSitBehindEveryPieceWhileSwitchedOn) {
    startClassic({{kPieceOutlineKey, 1}});
    std::vector<std::string> board = boardToText();
    d().frames(1);
    PieceOutlines& outlines = *PieceOutlines::instance;
    int pieces = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (Piece* p = PieceSpawner::instance->pieceAt(x, y)) {
                ++pieces;
                // The board's logic counts these children: outlines add none.
                EXPECT_EQ(p->gameObject()->transform().childCount(), 1);
                EXPECT_EQ(p->render->gameObject()->transform().childCount(), 0);
            }
    // Stops the test here on a mismatch, since the checks below say little if outlines and pieces
    // do not pair up.
    ASSERT_EQ(outlines.shownCount(), pieces);
    for (int i = 0; i < outlines.shownCount(); ++i) {
        const SpriteRenderer& r = *outlines.outlines()[size_t(i)];
        EXPECT_TRUE(r.enabled);
        EXPECT_LT(r.sortingOrder, 2) << "behind the pieces";
        EXPECT_LT(r.color.r + r.color.g + r.color.b, 0.5f) << "dark";
        // On a piece's picture, larger than it.
        Vec3 at = r.gameObject()->transform().position();
        bool onAPiece = false;
        for (Transform* t : PieceSpawner::instance->pieceParent->transform().children())
            if (Piece* p = t->gameObject()->getComponent<Piece>(); p && p->render) {
                Transform& face = p->render->gameObject()->transform();
                Vec3 f = face.position();
                // An outline belongs to a piece when it has the same centre, the same sprite and a
                // larger scale. The face's scale includes its parents, because the piece above it
                // may be scaled too.
                if (std::abs(f.x - at.x) < 1e-4f && std::abs(f.y - at.y) < 1e-4f &&
                    r.gameObject()->transform().localScale().x > face.lossyScale().x &&
                    r.sprite == p->render->sprite)
                    onAPiece = true;
            }
        EXPECT_TRUE(onAPiece) << "outline " << i;
    }
    EXPECT_EQ(boardToText(), board);

    settings().setPieceOutline(false);
    d().frames(1);
    EXPECT_EQ(outlines.shownCount(), 0);
    // Renderers still held after the switch must be disabled, not merely left out of the count.
    for (const auto& r : outlines.outlines()) EXPECT_FALSE(r->enabled);
}

}  // namespace
}  // namespace zs::test

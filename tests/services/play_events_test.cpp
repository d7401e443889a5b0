#include "play/play_events.h"
#include "platform/engine/engine.h"
#include "play/score_keeper.h"
#include "session/game_session.h"
#include "tests/services/ad_fixture.h"

namespace zs::test {

// The item bar and the advert tokens answer the play layer only while they
// are in the scene: once their object is destroyed, or the world is reset,
// every slot is empty and a combo of three drops nothing.
TEST_F(AdTest, PlayEventSlotsEndWithTheirBehaviours) {
    auto anySlot = [] {
        PlayEvents& s = playEvents();
        return s.playStarted || s.turnFrame || s.comboOfThree || s.activeItems;
    };
    for (bool destroyFirst : {true, false}) {
        SCOPED_TRACE(destroyFirst);
        startScene(1);
        untilPlaying();
        threeActiveItems();
        PlayEvents& signals = playEvents();
        ASSERT_TRUE(signals.playStarted && signals.turnFrame && signals.comboOfThree &&
                    signals.activeItems);
        EXPECT_EQ(signals.activeItems().size(), 3u);
        if (destroyFirst) {
            // Both sit on the turn controller's object.
            Destroy(items().gameObject());
            d().frames(1);
            EXPECT_FALSE(anySlot());
            for (int i = 0; i < 3; ++i) ScoreKeeper::instance->addCombo();
            d().seconds(1);
            EXPECT_EQ(Engine::get().find("AdToken(Clone)"), nullptr);
            EXPECT_EQ(session().playState, PlayState::Playing);
        }
        driver_.reset();
        Engine::get().reset();
        EXPECT_FALSE(anySlot());
    }
}

}  // namespace zs::test

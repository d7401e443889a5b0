/*
 * Opens the play scene at levels on both sides of each band edge and checks the name of the
 * picture that the Background object draws.
 */
#include "presentation/play_background.h"
#include "platform/render/sprite_renderer.h"
#include "session/stored_names.h"
#include "tests/play/play_fixture.h"

namespace zs::test {

class PlayBackgroundTest : public PlayTest {};

// The play background follows the level's band; classic mode plays on the first.
TEST_F(PlayBackgroundTest, PictureFollowsTheLevelBand) {
    struct Case {
        int mode, level, picture;
    };
    // The picture changes at levels 25, 50 and 90, so 49 gives play_1 and 50 gives play_2.
    for (Case c : {Case{1, 1, 0}, Case{1, 24, 0}, Case{1, 25, 1}, Case{1, 49, 1}, Case{1, 50, 2},
                   Case{1, 89, 2}, Case{1, 90, 3}, Case{1, 100, 3}, Case{0, 1, 0}}) {
        SCOPED_TRACE(c.level);
        start(kPlayScene, c.mode, c.level);
        d().frames(2);
        GameObject* bg = Engine::get().find("Background");
        ASSERT_NE(bg, nullptr);
        auto* r = bg->getComponent<SpriteRenderer>();
        ASSERT_TRUE(r->sprite);
        EXPECT_EQ(r->sprite->name, "play_" + std::to_string(c.picture));
        // Ends this scene so the next Find cannot meet its Background.
        driver_.reset();
        Engine::get().reset();
    }
}

}  // namespace zs::test

#include <string>
#include <vector>

#include "modes/level_setup.h"
#include "platform/animation/animation.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"
#include "presentation/button_highlight.h"
#include "presentation/glass_effect.h"
#include "presentation/screen_fit.h"
#include "presentation/text_gradient_color.h"
#include "scenes/visual_attachments.h"
#include "tests/play/play_fixture.h"

namespace zs::test {

namespace {

template <class T>
T* on(const char* name) {
    GameObject* o = Engine::get().find(name, true);
    return o ? o->getComponent<T>() : nullptr;
}

// A gold title's letters start from the first colour of the titles' gradient.
const Color kGold = titleGradient().evaluate(0);

}  // namespace

class VisualAttachmentsTest : public PlayTest {
protected:
    void TearDown() override {
        Input::movePointer({0, 0});
        Screen::reset();
        PlayTest::TearDown();
    }
};

// The home mode buttons light under the pointer (their words turn gold)
// and the best score is gold; the map pop-up's Play button carries the same highlight.
TEST_F(VisualAttachmentsTest, MenuButtonsLightAndCaptionsAreGold) {
    driver_ = std::make_unique<HeadlessDriver>(
        RuntimeOptions{.persistent = false, .seed = 1, .firstScene = kHomeScene});
    PreferenceStore::current().setInt(kBestScoreKey, 120);
    d().frames(2);
    for (const char* name : {"LevelModeButton", "ClassicModeButton"}) {
        SCOPED_TRACE(name);
        auto* h = on<ButtonHighlight>(name);
        ASSERT_NE(h, nullptr);
        EXPECT_FALSE(h->lit());
    }
    Input::movePointer({240, 370});  // the level-mode button's centre
    d().frames(1);
    EXPECT_TRUE(on<ButtonHighlight>("LevelModeButton")->lit());
    EXPECT_FALSE(on<ButtonHighlight>("ClassicModeButton")->lit());
    EXPECT_NE(on<Image>("LevelModeButton")->color, Color::white());
    Text* words = Engine::get().find("LevelModeButton")->getComponentInChildren<Text>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->color, kGold);
    EXPECT_EQ(on<Text>("ClassicBest")->color, kGold);
    Input::movePointer({0, 0});
    driver_.reset();
    Engine::get().reset();

    start(kMapScene, 1);
    d().frames(2);
    auto* play = on<ButtonHighlight>("PlayButton");
    ASSERT_NE(play, nullptr);
    play->OnPointerEnter();
    EXPECT_TRUE(play->lit());
}

// The play screen: on a screen wider than the design the background and the
// red vignette stretch across it; the interface keeps to the safe area; the
// titles on the blue and purple ribbons and the round banner are gold.
TEST_F(VisualAttachmentsTest, PlayScreenFitsTheScreenAndTitlesAreGold) {
    Screen::set(1080, 1600, {0, 0, 1080, 1600});
    start(kPlayScene, 0);
    d().frames(2);
    GameObject* background = Engine::get().find("Background");
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->transform().localScale().x, 1.2f * 1.125f);
    EXPECT_FLOAT_EQ(background->transform().localScale().y, 1.2f);
    ASSERT_NE(on<ScreenFit>("RedVignette"), nullptr);
    EXPECT_TRUE(on<ScreenFit>("RedVignette")->fitWidth);
    ASSERT_NE(on<ScreenFit>("PlayCanvas"), nullptr);
    EXPECT_TRUE(on<ScreenFit>("PlayCanvas")->keepInSafeArea);
    // A panel switched on shows its title gold at once, in the same frame.
    for (const char* panel : {"PausePanel", "LossPanel"})
        Engine::get().find(panel, true)->setActive(true);
    for (const char* name : {"PausePanelTitle", "LossPanelTitle", "RoundBanner"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(on<TextGradientColor>(name), nullptr);
        EXPECT_EQ(on<Text>(name)->color, kGold);
    }
}

// An ice break shows its four frames a tenth of a second each and is gone
// when the last has shown, before its lifetime runs out.
TEST_F(VisualAttachmentsTest, IceBreakPlaysItsFramesOnce) {
    start(kPlayScene, 1);
    untilPlaying();
    fx().showIceBreak({3, 3});
    GameObject* parent = fx().parent.get();
    ASSERT_NE(parent, nullptr);
    ASSERT_GT(parent->transform().childCount(), 0);
    GameObject* copy =
        parent->transform().getChild(parent->transform().childCount() - 1)->gameObject();
    ASSERT_NE(copy->transform().find("Frame3"), nullptr);
    Ref<GameObject> ref(copy);
    auto shown = [&] {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i)
            if (copy->transform().find("Frame" + std::to_string(i))->gameObject()->activeSelf())
                out.push_back(i);
        return out;
    };
    d().frames(1);
    EXPECT_EQ(shown(), std::vector<int>{0});
    d().frames(8);  // 0.15 s
    EXPECT_EQ(shown(), std::vector<int>{1});
    d().frames(12);  // 0.35 s
    EXPECT_EQ(shown(), std::vector<int>{3});
    d().frames(5);  // 0.43 s
    EXPECT_FALSE(ref);
}

// The ice over a frozen animal grows into place and fades in when the level
// starts, then stays formed: switching its piece off and on does not form
// it again.
TEST_F(VisualAttachmentsTest, IceOverAFrozenAnimalFormsOnce) {
    start(kPlayScene, 1, 26);  // level 26 has frozen animals
    untilPlaying();
    d().frames(30);
    std::vector<GlassEffect*> ice;
    for (const auto& o : Engine::get().objects())
        if (auto* g = o->getComponent<GlassEffect>(); g && o->activeInHierarchy()) ice.push_back(g);
    ASSERT_FALSE(ice.empty());
    GlassEffect* glass = ice.front();
    GameObject* frost = glass->gameObject();
    auto* picture = frost->getComponent<SpriteRenderer>();
    EXPECT_FALSE(glass->animator->enabled());
    EXPECT_FLOAT_EQ(frost->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(picture->color.a, 1);

    GameObject* piece = frost->transform().parent()->parent()->gameObject();
    piece->setActive(false);
    piece->setActive(true);
    d().frames(1);
    EXPECT_FLOAT_EQ(frost->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(picture->color.a, 1);
}

}  // namespace zs::test

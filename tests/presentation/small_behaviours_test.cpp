#include "platform/animation/animation.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/button_highlight.h"
#include "presentation/fish_effect.h"
#include "presentation/glass_effect.h"
#include "presentation/one_shot_effect.h"
#include "tests/platform/engine_fixture.h"

namespace zs::test {

class SmallBehavioursTest : public EngineTest {};

// The clip events reached by name hide the picture and stop the animator,
// remove the effect, or stop the glass's animator.
TEST_F(SmallBehavioursTest, ClipEventsHideStopOrRemove) {
    GameObject* fish = engine().createObject("Fish");
    auto* fishPicture = fish->addComponent<SpriteRenderer>();
    auto* fishAnimator = fish->addComponent<Animator>();
    EXPECT_TRUE(fish->addComponent<FishEffect>()->callByName("hide"));
    EXPECT_FALSE(fishPicture->enabled);
    EXPECT_FALSE(fishAnimator->enabled());

    GameObject* effect = engine().createObject("Effect");
    auto* fx = effect->addComponent<OneShotEffect>();
    Ref<GameObject> effectRef(effect);
    EXPECT_TRUE(fx->callByName("removeSelf"));
    frames(1);
    EXPECT_FALSE(effectRef);

    GameObject* g = engine().createObject("Glass");
    auto* animator = g->addComponent<Animator>();
    auto* gl = g->addComponent<GlassEffect>();
    gl->animator = Ref<Animator>(animator);
    EXPECT_TRUE(gl->callByName("stopAnimator"));
    EXPECT_FALSE(animator->enabled());
}

// The highlight follows the pointer over a tagged button and restores the
// resting look when it leaves; it also holds the frame rate at 60.
TEST_F(SmallBehavioursTest, MenuButtonHighlightFollowsThePointer) {
    Time::setTargetFrameRate(30);
    GameObject* canvas = engine().createObject("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->sizeDelta = {480, 800};
    GameObject* button = engine().createObject("Classic", &canvas->transform());
    button->tag = ButtonHighlight::kTag;
    auto* rect = button->addComponent<RectTransform>();
    rect->sizeDelta = {200, 80};
    button->addComponent<Image>();
    GameObject* label = engine().createObject("Text", &button->transform());
    label->addComponent<RectTransform>();
    auto* text = label->addComponent<Text>();
    auto* gradient = label->addComponent<TextGradientColor>();
    auto* h = button->addComponent<ButtonHighlight>();
    EXPECT_EQ(Time::targetFrameRate(), 60);
    h->highlightGradient.colorKeys = {{Color{1, 0, 0, 1}, 0}, {Color{1, 0, 0, 1}, 1}};
    h->restGradient.colorKeys = {{Color{0, 0, 1, 1}, 0}, {Color{0, 0, 1, 1}, 1}};
    h->highlightOutline = {1, 1, 0, 1};
    h->restOutline = {0, 0, 0, 1};

    // Nothing under the pointer: nothing is highlighted.
    h->OnPointerEnter();
    EXPECT_FALSE(h->hovered);

    Input::movePointer({240, 400});
    frames(1);
    EXPECT_EQ(h->hovered.get(), button);
    EXPECT_EQ(gradient->gradientColor.colorKeys[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(text->outlineColor, (Color{1, 1, 0, 1}));

    Input::movePointer({10, 10});
    frames(1);
    EXPECT_FALSE(h->hovered);
    EXPECT_EQ(gradient->gradientColor.colorKeys[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(text->outlineColor, (Color{0, 0, 0, 1}));
    Input::movePointer({0, 0});
}

}  // namespace zs::test

#include "platform/animation/animation.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/button_highlight.h"
#include "presentation/glass_effect.h"
#include "presentation/one_shot_effect.h"
#include "tests/platform/engine_fixture.h"

namespace zs::test {

class SmallBehavioursTest : public EngineTest {};

// The clip events reached by name remove the effect, or stop the glass's
// animator.
TEST_F(SmallBehavioursTest, ClipEventsRemoveOrStop) {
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

// Two menu buttons side by side, each with its own highlight: the one under
// the pointer is lit (grown, picture tint, label gradient and outline), moving
// straight from one to the other swaps them, and leaving gives back the
// resting look.
TEST_F(SmallBehavioursTest, MenuButtonHighlightFollowsThePointer) {
    GameObject* canvas = engine().createObject("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->sizeDelta = {480, 800};
    struct Made {
        ButtonHighlight* highlight;
        RectTransform* rect;
        Image* picture;
        Text* label;
        TextGradientColor* gradient;
    };
    auto make = [&](const char* name, float x) {
        GameObject* b = engine().createObject(name, &canvas->transform());
        auto* rect = b->addComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = {x, 400};
        rect->sizeDelta = {200, 80};
        Image* picture = b->addComponent<Image>();
        b->addComponent<Button>();
        GameObject* label = engine().createObject("Label", &b->transform());
        label->addComponent<RectTransform>();
        Text* text = label->addComponent<Text>();
        auto* gradient = label->addComponent<TextGradientColor>();
        gradient->gradientColor.colorKeys = {{Color{0, 0, 1, 1}, 0}, {Color{0, 0, 1, 1}, 1}};
        auto* h = b->addComponent<ButtonHighlight>();
        h->highlightColor = {1, 0.5f, 0.5f, 1};
        h->highlightGradient.colorKeys = {{Color{1, 0, 0, 1}, 0}, {Color{1, 0, 0, 1}, 1}};
        h->highlightOutline = {1, 1, 0, 1};
        h->highlightGrowth = 1.1f;
        return Made{h, rect, picture, text, gradient};
    };
    Made left = make("Left", 120), right = make("Right", 360);
    const Color white = Color::white(), black{0, 0, 0, 1};

    Input::movePointer({120, 400});
    frames(1);
    EXPECT_TRUE(left.highlight->lit());
    EXPECT_FALSE(right.highlight->lit());
    EXPECT_FLOAT_EQ(left.rect->sizeDelta.x, 220);
    EXPECT_FLOAT_EQ(left.rect->sizeDelta.y, 88);
    EXPECT_EQ(left.picture->color, (Color{1, 0.5f, 0.5f, 1}));
    EXPECT_EQ(left.gradient->gradientColor.colorKeys[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(left.label->color, (Color{1, 0, 0, 1}));  // the gradient's middle
    EXPECT_EQ(left.label->outlineColor, (Color{1, 1, 0, 1}));

    Input::movePointer({360, 400});
    frames(1);
    EXPECT_FALSE(left.highlight->lit());
    EXPECT_TRUE(right.highlight->lit());
    EXPECT_EQ(left.rect->sizeDelta, (Vec2{200, 80}));
    EXPECT_EQ(left.picture->color, white);
    EXPECT_EQ(left.gradient->gradientColor.colorKeys[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(left.label->outlineColor, black);

    // Switched off under the pointer: it comes back unlit.
    right.highlight->gameObject()->setActive(false);
    EXPECT_FALSE(right.highlight->lit());
    EXPECT_EQ(right.picture->color, white);
    EXPECT_EQ(right.label->outlineColor, black);
    Input::movePointer({0, 0});
}

}  // namespace zs::test

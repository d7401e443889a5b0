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

// Two buttons side by side, each with its own highlight, and the scene's
// follower of the pointer: the one under the pointer is lit (a grown, tinted
// copy of its picture over it, label gradient and outline) while its own
// rectangle, where taps land, stays as it was; moving straight from one to
// the other swaps them, and leaving gives back the resting look.
TEST_F(SmallBehavioursTest, ButtonHighlightFollowsThePointer) {
    GameObject* canvas = engine().createObject("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->sizeDelta = {480, 800};
    auto* follower = engine().createObject("Follower")->addComponent<ButtonHighlighter>();
    struct Made {
        ButtonHighlight* highlight;
        RectTransform* rect;
        Text* label;
        TextGradientColor* gradient;
        Image* lit() const {
            Transform* t = highlight->transform().find("LitPicture");
            return t && t->gameObject()->activeSelf() ? t->gameObject()->getComponent<Image>()
                                                      : nullptr;
        }
    };
    auto make = [&](const char* name, float x) {
        GameObject* b = engine().createObject(name, &canvas->transform());
        auto* rect = b->addComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = {x, 400};
        rect->sizeDelta = {200, 80};
        b->addComponent<Image>()->color = {0.5f, 1, 1, 1};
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
        return Made{h, rect, text, gradient};
    };
    Made left = make("Left", 120), right = make("Right", 360);
    const Color black{0, 0, 0, 1};

    Input::movePointer({120, 400});
    frames(1);
    EXPECT_TRUE(left.highlight->lit());
    EXPECT_FALSE(right.highlight->lit());
    EXPECT_EQ(follower->litNow(), left.highlight);
    EXPECT_EQ(left.rect->sizeDelta, (Vec2{200, 80}));
    ASSERT_NE(left.lit(), nullptr);
    Rect grown = left.lit()->gameObject()->getComponent<RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(grown.width, 220);
    EXPECT_FLOAT_EQ(grown.height, 88);
    EXPECT_FLOAT_EQ(grown.x + grown.width / 2, 120);
    EXPECT_FALSE(left.lit()->raycastTarget);
    EXPECT_EQ(left.lit()->color, (Color{0.5f, 0.5f, 0.5f, 1}));  // its own colour, tinted
    EXPECT_EQ(left.gradient->gradientColor.colorKeys[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(left.label->color, (Color{1, 0, 0, 1}));  // the gradient's top colour
    EXPECT_EQ(left.label->outlineColor, (Color{1, 1, 0, 1}));

    Input::movePointer({360, 400});
    frames(1);
    EXPECT_FALSE(left.highlight->lit());
    EXPECT_TRUE(right.highlight->lit());
    EXPECT_EQ(left.lit(), nullptr);
    EXPECT_EQ(left.highlight->transform().childCount(), 1) << "the copy is gone, the label kept";
    EXPECT_EQ(left.gradient->gradientColor.colorKeys[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(left.label->outlineColor, black);

    // Switched off under the pointer: it comes back unlit.
    right.highlight->gameObject()->setActive(false);
    EXPECT_FALSE(right.highlight->lit());
    EXPECT_EQ(right.label->outlineColor, black);
    Input::movePointer({240, 700});
    frames(1);
    right.highlight->gameObject()->setActive(true);
    frames(1);
    EXPECT_FALSE(right.highlight->lit());
    EXPECT_EQ(right.lit(), nullptr);
    EXPECT_EQ(follower->litNow(), nullptr);
}

// A label without a gradient of its own gets one only while lit and takes
// back its colour after; one on a picture named in plainWordsOn keeps its
// colour. A release puts the light out and it stays out while the pointer
// rests, as after a tap on a touch screen; moving with nothing pressed, as
// a mouse does, lights the button again.
TEST_F(SmallBehavioursTest, ButtonHighlightWordsAndReleases) {
    GameObject* canvas = engine().createObject("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->sizeDelta = {480, 800};
    engine().createObject("Follower")->addComponent<ButtonHighlighter>();
    GameObject* b = engine().createObject("Button", &canvas->transform());
    b->addComponent<RectTransform>()->sizeDelta = {200, 80};
    auto orange = std::make_shared<Sprite>();
    orange->path = "Orange";
    Image* picture = b->addComponent<Image>();
    b->addComponent<Button>();
    Text* label = engine().createObject("Label", &b->transform())->addComponent<Text>();
    label->gameObject()->addComponent<RectTransform>();
    const Color blue{0, 0, 1, 1};
    label->color = blue;
    auto* h = b->addComponent<ButtonHighlight>();
    h->highlightGradient.colorKeys = {{Color{1, 0, 0, 1}, 0}, {Color{1, 0, 0, 1}, 1}};
    h->plainWordsOn = {"Orange"};
    GameObject* words = label->gameObject();

    Input::movePointer({240, 400});
    frames(1);
    ASSERT_TRUE(h->lit());
    EXPECT_NE(words->getComponent<TextGradientColor>(), nullptr);
    EXPECT_EQ(label->color, (Color{1, 0, 0, 1}));
    Input::movePointer({240, 410});
    frames(1);
    EXPECT_TRUE(h->lit()) << "moving inside the button keeps it lit";

    // A tap: the light goes out on the release and stays out.
    Input::setPointer({240, 400}, true);
    frames(1);
    Input::setPointer({240, 400}, false);
    frames(1);
    EXPECT_FALSE(h->lit());
    EXPECT_EQ(label->color, blue);
    frames(10);
    EXPECT_FALSE(h->lit());
    frames(1);  // the added gradient is gone by now
    EXPECT_EQ(words->getComponent<TextGradientColor>(), nullptr);

    picture->sprite = orange;
    Input::movePointer({241, 400});
    frames(1);
    ASSERT_TRUE(h->lit());
    EXPECT_EQ(label->color, blue);
    EXPECT_EQ(words->getComponent<TextGradientColor>(), nullptr);
    Input::movePointer({0, 0});
}

}  // namespace zs::test

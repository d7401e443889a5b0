#include "presentation/screen_fit.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/engine_fixture.h"

namespace zs::test {

class ScreenFitTest : public EngineTest {
protected:
    void TearDown() override {
        Screen::reset();
        EngineTest::TearDown();
    }
};

// Fitting to the width changes only x, by the screen's width over the
// design's width at the screen's height: wider screens stretch, narrower
// ones narrow, the design screen keeps the scale.
TEST_F(ScreenFitTest, WidthFitFollowsTheScreensRatio) {
    struct Case {
        float w, h;
        float percent;
        Vec3 scale;
    };
    for (Case c : {Case{1080, 1920, 0.9375f, {1.875f, 3, 1}},
                   Case{1080, 1600, 1.125f, {2.25f, 3, 1}}, Case{480, 800, 1, {2, 3, 1}}}) {
        SCOPED_TRACE(c.h);
        Engine::get().reset();
        Screen::set(c.w, c.h, {0, 0, c.w, c.h});
        GameObject* a = engine().createObject("Wide");
        a->transform().setLocalScale({2, 3, 1});
        auto* fit = a->addComponent<ScreenFit>();
        fit->fitWidth = true;
        GameObject* b = engine().createObject("Untouched");
        b->transform().setLocalScale({2, 3, 1});
        b->addComponent<ScreenFit>();
        frames(1);
        EXPECT_FLOAT_EQ(ScreenFit::baseRatio(480, 800, c.h), c.w / c.percent);
        EXPECT_FLOAT_EQ(fit->widthScale, c.percent);
        Vec3 s = a->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, c.scale.x);
        EXPECT_FLOAT_EQ(s.y, c.scale.y);
        EXPECT_FLOAT_EQ(b->transform().localScale().x, 2);
    }
}

// The safe-area inset: a third of the top cut-out, a quarter of the bottom
// inset, nothing without cut-outs. A stretched rectangle shrinks by it; a
// rectangle with a size of its own (a canvas) keeps its width and place
// across and moves only its upper and lower edges.
TEST_F(ScreenFitTest, SafeAreaInsetMovesTheUpperAndLowerEdges) {
    struct Case {
        Rect safe;
        float lower, upper;
    };
    for (Case c : {Case{{0, 0, 480, 800}, 0, 0}, Case{{0, 40, 480, 700}, 10, -20},
                   Case{{0, 0, 480, 770}, 0, -10}}) {
        SCOPED_TRACE(c.upper);
        Engine::get().reset();
        Screen::set(480, 800, c.safe);
        RectTransform *rect = nullptr, *canvasRect = nullptr;
        {
            // As a scene builder sets the fields: before the behaviour wakes.
            Engine::Batch batch;
            GameObject* o = engine().createObject("SafeArea");
            rect = o->addComponent<RectTransform>();
            rect->anchorMin = {0, 0};
            rect->anchorMax = {1, 1};
            rect->sizeDelta = {0, 0};
            o->addComponent<ScreenFit>()->keepInSafeArea = true;
            GameObject* sized = engine().createObject("Canvas");
            canvasRect = sized->addComponent<RectTransform>();
            canvasRect->sizeDelta = {480, 800};
            sized->addComponent<ScreenFit>()->keepInSafeArea = true;
        }
        EXPECT_FLOAT_EQ(ScreenFit::offsetMin(*rect).y, c.lower);
        EXPECT_FLOAT_EQ(ScreenFit::offsetMax(*rect).y, c.upper);
        Rect r = rect->screenRect();
        EXPECT_FLOAT_EQ(r.x, 0);
        EXPECT_FLOAT_EQ(r.y, c.lower);
        EXPECT_FLOAT_EQ(r.y + r.height, 800 + c.upper);
        EXPECT_FLOAT_EQ(r.width, 480);

        Rect s = canvasRect->screenRect();
        EXPECT_FLOAT_EQ(s.x, 0);
        EXPECT_FLOAT_EQ(s.width, 480);
        EXPECT_FLOAT_EQ(s.y, c.lower);
        EXPECT_FLOAT_EQ(s.y + s.height, 800 + c.upper);
    }
}

}  // namespace zs::test

#include "presentation/screen_fit.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"
#include "presentation/narrow_screen_fit.h"
#include "presentation/safe_area_fit.h"
#include "presentation/width_fit.h"
#include "tests/platform/engine_fixture.h"

namespace zs::test {

class ScreenFitTest : public EngineTest {
protected:
    void TearDown() override {
        Screen::reset();
        EngineTest::TearDown();
    }
};

// Width scaling changes only x; fit scaling shrinks evenly, and only on
// screens narrower than the design.
TEST_F(ScreenFitTest, WidthAndFitScalingFollowTheScreensRatio) {
    struct Case {
        float w, h;
        float baseRatio, percent;
        Vec3 multi, fit;
    };
    for (Case c : {Case{1080, 1920, 1152, 0.9375f, {1.875f, 3, 1}, {1.875f, 2.8125f, 1}},
                   Case{1080, 1600, 960, 1.125f, {2.25f, 3, 1}, {2, 3, 1}},
                   Case{480, 800, 480, 1, {2, 3, 1}, {2, 3, 1}}}) {
        SCOPED_TRACE(c.h);
        Engine::get().reset();
        Screen::set(c.w, c.h, {0, 0, c.w, c.h});
        GameObject* a = engine().createObject("Wide");
        a->transform().setLocalScale({2, 3, 1});
        auto* multi = a->addComponent<WidthFit>();
        GameObject* b = engine().createObject("Fit");
        b->transform().setLocalScale({2, 3, 1});
        auto* fit = b->addComponent<NarrowScreenFit>();
        frames(1);
        EXPECT_FLOAT_EQ(multi->baseRatio, c.baseRatio);
        EXPECT_FLOAT_EQ(multi->percentScale, c.percent);
        EXPECT_FLOAT_EQ(fit->percentScale, c.percent);
        Vec3 ms = a->transform().localScale(), fs = b->transform().localScale();
        EXPECT_FLOAT_EQ(ms.x, c.multi.x);
        EXPECT_FLOAT_EQ(ms.y, c.multi.y);
        EXPECT_FLOAT_EQ(fs.x, c.fit.x);
        EXPECT_FLOAT_EQ(fs.y, c.fit.y);
    }
}

// The safe-area inset: a third of the top cut-out, a quarter of the bottom
// inset; nothing without cut-outs.
TEST_F(ScreenFitTest, SafeAreaInsetShrinksAStretchedRectangle) {
    struct Case {
        Rect safe;
        float lower, upper;
    };
    for (Case c : {Case{{0, 0, 480, 800}, 0, 0}, Case{{0, 40, 480, 700}, 10, -20},
                   Case{{0, 0, 480, 770}, 0, -10}}) {
        SCOPED_TRACE(c.upper);
        Engine::get().reset();
        Screen::set(480, 800, c.safe);
        GameObject* o = engine().createObject("SafeArea");
        auto* rect = o->addComponent<RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        o->addComponent<SafeAreaFit>();
        EXPECT_FLOAT_EQ(ScreenFit::offsetMin(*rect).y, c.lower);
        EXPECT_FLOAT_EQ(ScreenFit::offsetMax(*rect).y, c.upper);
        EXPECT_FLOAT_EQ(ScreenFit::offsetMin(*rect).x, 0);
        EXPECT_FLOAT_EQ(ScreenFit::offsetMax(*rect).x, 0);
        Rect r = rect->screenRect();
        EXPECT_FLOAT_EQ(r.y, c.lower);
        EXPECT_FLOAT_EQ(r.y + r.height, 800 + c.upper);
        EXPECT_FLOAT_EQ(r.width, 480);
    }
}

}  // namespace zs::test

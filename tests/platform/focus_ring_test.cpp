#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine_fixture.h"
#include "platform/input/input.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace zs {
namespace {

class FocusRingTest : public test::EngineTest {
protected:
    void TearDown() override {
        FocusRing::setArrowTaker({});
        EngineTest::TearDown();
    }
    // A 100 x 60 button with its bottom left corner at (x, y), counting its clicks.
    Button* button(const std::string& name, GameObject* parent, float x, float y) {
        GameObject* o = engine().createObject(name, &parent->transform());
        auto* rect = o->addComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = {x, y};
        rect->sizeDelta = {100, 60};
        o->addComponent<Image>();
        auto* b = o->addComponent<Button>();
        b->addListener([this, name] { clicks.push_back(name); });
        return b;
    }
    void key(Key k) {
        Input::pressKey(k);
        frames(1);
    }
    std::string focused() {
        GameObject* f = FocusRing::focused();
        return f ? f->name : "";
    }
    std::vector<std::string> clicks;
};

// Tab shows the focus on the first button, then walks the drawing order and
// wraps; Shift + Tab walks back; Enter presses the focused button.
TEST_F(FocusRingTest, TabWalksTheButtonsAndWrapsAndEnterPresses) {
    GameObject* c = canvas(0);
    // Drawn in this order, wherever they are.
    button("A", c, 300, 200);
    button("B", c, 40, 600);
    button("C", c, 200, 400);
    frames(1);
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(FocusRing::frameObject(), nullptr) << "no frame before a key is used";

    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        key(Key::Tab);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "A", "B"}));
    key(Key::Previous);
    key(Key::Previous);
    EXPECT_EQ(focused(), "C");
    key(Key::Enter);
    EXPECT_EQ(clicks, std::vector<std::string>{"C"});
    ASSERT_NE(FocusRing::frameObject(), nullptr);

    // A pointer press hides the focus; the next key shows it where it was.
    Input::setPointer({5, 5}, true);
    frames(1);
    Input::setPointer({5, 5}, false);
    frames(1);
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(FocusRing::frameObject(), nullptr);
    key(Key::Enter);
    EXPECT_EQ(focused(), "C");
    EXPECT_EQ(clicks, std::vector<std::string>{"C"}) << "the first key only shows the focus";
}

TEST_F(FocusRingTest, OnlyTheFrontmostLayersTappableButtonsTakeTheFocus) {
    GameObject* back = canvas(0);
    button("Back1", back, 40, 600);
    Button* unclickable = button("Off", back, 200, 600);
    unclickable->interactable = false;
    Button* covered = button("Covered", back, 40, 400);
    button("Back2", back, 40, 200);
    // A picture drawn over the covered button's centre takes its taps.
    GameObject* cover = engine().createObject("Cover", &back->transform());
    auto* rect = cover->addComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {60, 410};
    rect->sizeDelta = {60, 40};
    cover->addComponent<Image>();
    (void)covered;

    GameObject* popUp = canvas(10);
    button("Ok", popUp, 100, 300);
    button("Close", popUp, 300, 300);
    popUp->setActive(false);
    frames(1);

    key(Key::Tab);
    key(Key::Tab);
    EXPECT_EQ(focused(), "Back2") << "the unclickable and the covered buttons are passed over";
    // A pop-up coming up takes the focus to its first button by itself.
    popUp->setActive(true);
    frames(1);
    EXPECT_EQ(focused(), "Ok");
    key(Key::Tab);
    key(Key::Tab);
    EXPECT_EQ(focused(), "Ok");
    key(Key::Enter);
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
    popUp->setActive(false);
    frames(1);
    EXPECT_EQ(focused(), "Back2") << "back on the layer below, where the focus was";
}

// A panel that opens under a layer already up (a hint bubble drawn over
// everything) is what the player faces: it takes the focus until it closes.
TEST_F(FocusRingTest, TheLayerThatCameUpLastHoldsTheFocus) {
    GameObject* bubble = canvas(40);
    button("Bubble", bubble, 40, 700);
    GameObject* panel = canvas(20);
    button("Resume", panel, 40, 300);
    panel->setActive(false);
    frames(1);
    key(Key::Tab);
    EXPECT_EQ(focused(), "Bubble");
    panel->setActive(true);
    frames(1);
    EXPECT_EQ(focused(), "Resume");
    key(Key::Enter);
    EXPECT_EQ(clicks, std::vector<std::string>{"Resume"});
    panel->setActive(false);
    frames(1);
    EXPECT_EQ(focused(), "Bubble");
}

// Arrows go to the nearest button that way; none there, the focus stays.
TEST_F(FocusRingTest, ArrowsMoveToTheNearestButtonThatWay) {
    GameObject* c = canvas(0);
    button("TopLeft", c, 40, 600);
    button("TopRight", c, 300, 620);
    button("BottomLeft", c, 60, 300);
    button("BottomRight", c, 300, 300);
    frames(1);
    struct Case {
        std::vector<Key> keys;
        const char* focused;
    };
    const Case cases[] = {
        {{Key::Right}, "TopLeft"},  // the first arrow only shows the focus
        {{Key::Right, Key::Right}, "TopRight"},
        {{Key::Down, Key::Down}, "BottomLeft"},
        {{Key::Down, Key::Right, Key::Down}, "BottomRight"},
        {{Key::Down, Key::Left, Key::Up}, "TopLeft"},
        {{Key::Down, Key::Down, Key::Down, Key::Left}, "BottomLeft"},
    };
    for (const Case& k : cases) {
        // Each case starts afresh: the focus hidden, and on the first button.
        FocusRing::reset();
        for (Key each : k.keys) key(each);
        EXPECT_EQ(focused(), k.focused) << "case ending in " << k.focused;
    }
}

// While another taker wants the arrows and Enter, the focus leaves them; Tab
// brings the focus back over them and the next arrow hands them over again.
TEST_F(FocusRingTest, ATakerKeepsTheArrowsAndEnterUntilTab) {
    GameObject* c = canvas(0);
    button("A", c, 40, 600);
    button("B", c, 40, 400);
    bool taking = true;
    FocusRing::setArrowTaker([&] { return taking; });
    frames(1);
    key(Key::Down);
    key(Key::Enter);
    EXPECT_EQ(focused(), "");
    EXPECT_TRUE(clicks.empty());

    key(Key::Tab);
    EXPECT_EQ(focused(), "A");
    key(Key::Enter);
    EXPECT_TRUE(FocusRing::tookEnterThisFrame());
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
    key(Key::Down);
    EXPECT_EQ(focused(), "") << "the arrow went to the taker";

    // Once the taker lets go (a pop-up of its screen opened), keys move the focus.
    taking = false;
    frames(1);
    EXPECT_EQ(focused(), "A");
    key(Key::Down);
    EXPECT_EQ(focused(), "B");
}

}  // namespace
}  // namespace zs

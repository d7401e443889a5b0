/*
 * Drives the pointer through Input, runs engine frames and checks which object EventSystem hits,
 * hovers, presses, clicks or selects. A test builds its scene with canvas(), image() and button(),
 * then reads the outcome from click counters, from EventSystem queries or from the log that Probe
 * components fill. Each pointer step is followed by a frame, so its events go out before the next
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine_fixture.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace zs {
namespace {

// Points at the running fixture's own vector, and is null outside a test, when Probe drops its
// events.
std::vector<std::string>* gLog = nullptr;

// Writes every pointer event it gets as "<object>:<event>".
class Probe : public BehaviourT<Probe> {
public:
    void OnPointerEnter() override { note("enter"); }
    void OnPointerExit() override { note("exit"); }
    void OnPointerDown() override { note("down"); }
    void OnPointerUp() override { note("up"); }
    // Interface objects are expected to get the pointer calls above and colliders this mouse pair.
    // One Probe listens for both, so a call of the wrong kind shows up in the log.
    void OnMouseDown() override { note("mousedown"); }
    void OnMouseUp() override { note("mouseup"); }

private:
    void note(const char* what) {
        if (gLog) gLog->push_back(gameObject()->name + ":" + what);
    }
};

class EventSystemTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gLog = &log;
    }
    void TearDown() override {
        // Cleared before the engine reset, so nothing raised while the scene goes away is logged.
        gLog = nullptr;
        EngineTest::TearDown();
    }

    // An image at (x, y) of w by h screen pixels inside `parent`'s rectangle.
    GameObject* image(const char* name, GameObject* parent, float x, float y, float w = 100,
                      float h = 100) {
        GameObject* o = engine().createObject(name, &parent->transform());
        auto* rect = o->addComponent<RectTransform>();
        // With anchors and pivot all at zero, anchoredPosition is the offset between the bottom
        // left corners of parent and image: x = 200 with w = 100 covers 200 to 300.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = {x, y};
        rect->sizeDelta = {w, h};
        o->addComponent<Image>();
        return o;
    }
    Button* button(const char* name, GameObject* parent, float x, float y, int* clicks) {
        GameObject* o = image(name, parent, x, y);
        auto* b = o->addComponent<Button>();
        // The listener keeps the counter's address, so the counter must outlive any click on this
        // button.
        b->addListener([clicks] { ++*clicks; });
        return b;
    }
    void pointer(Vec2 p, bool pressed) {
        Input::setPointer(p, pressed);
        frames(1);
    }
    // Press and release need a frame each, or the press would never be seen as held.
    void tap(Vec2 p) {
        pointer(p, true);
        pointer(p, false);
    }

    std::vector<std::string> log;
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    struct Case {
        const char* what;
        Vec2 press, release;
        int clicksA, clicksB;
    };
    const Case cases[] = {
        {"press and release on A", {50, 50}, {60, 60}, 1, 0},
        {"press on A, release on B", {50, 50}, {250, 50}, 0, 0},
        {"press outside, release on A", {50, 400}, {50, 50}, 0, 0},
        {"press on A's label, release on A", {35, 35}, {80, 80}, 1, 0},
        {"press on A, drag off and back", {50, 50}, {50, 50}, 1, 0},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, so each case clears the scene itself. This also
        // drops the buttons whose listeners point at the previous case's counters.
        engine().reset();
        int clicksA = 0, clicksB = 0;
        GameObject* root = canvas(0);
        Button* a = button("A", root, 0, 0, &clicksA);
        button("B", root, 200, 0, &clicksB);
        GameObject* label = image("Label", a->gameObject(), 30, 30, 20, 20);
        // image() has already added an Image, which is swapped for a Text that takes raycasts. The
        // label covers 30 to 50 on both axes, so a press at (35, 35) hits it and has to count as a
        // press on its parent A.
        label->removeComponent(label->getComponent<Image>());
        label->addComponent<Text>()->raycastTarget = true;

        pointer(c.press, true);
        // This point is outside A (x 0 to 100) and B (x 200 to 300), so even the plain cases leave
        // the button while held. Only where the press and the release land may decide the click.
        pointer({400, 700}, true);  // dragged away while held
        pointer(c.release, true);
        pointer(c.release, false);
        EXPECT_EQ(clicksA, c.clicksA) << c.what;
        EXPECT_EQ(clicksB, c.clicksB) << c.what;
    }
}

TEST_F(EventSystemTest, NonInteractableButtonsAreHitButNotClicked) {
    int clicks = 0;
    GameObject* root = canvas(0);
    GameObject* group = image("Group", root, 0, 0, 480, 800);
    // The group's own picture must not take hits, so that only its CanvasGroup affects B.
    group->getComponent<Image>()->raycastTarget = false;
    auto* canvasGroup = group->addComponent<CanvasGroup>();
    Button* b = button("B", group, 0, 0, &clicks);

    b->interactable = false;
    tap({50, 50});
    EXPECT_EQ(clicks, 0);
    // A button that refuses clicks still stops the pointer, so a tap on it counts as being over
    // the interface.
    EXPECT_TRUE(EventSystem::isPointerOverInterface());

    b->interactable = true;
    canvasGroup->interactable = false;
    tap({50, 50});
    EXPECT_EQ(clicks, 0);
    // Clicking by name obeys the group's flag too, although the button's own flag is on again.
    EXPECT_FALSE(EventSystem::clickButton("B"));

    canvasGroup->interactable = true;
    tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockLetsThePointerThrough) {
    int clicks = 0;
    GameObject* root = canvas(0);
    button("Play", root, 0, 0, &clicks);
    GameObject* overlay = image("Fade", root, 0, 0, 480, 800);  // drawn over the button
    auto* group = overlay->addComponent<CanvasGroup>();
    group->alpha = 0;  // invisible, still in the way

    tap({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::raycast({50, 50}), overlay);

    // Alpha stays 0, so this flag alone lets the pointer through. The count then reaches 1, since
    // the first tap never got to the button.
    group->blocksRaycasts = false;
    tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::raycast({50, 50})->name, "Play");
}

TEST_F(EventSystemTest, TopmostTargetFollowsCanvasOrderThenDrawingOrder) {
    GameObject* high = canvas(5, "High");
    GameObject* low = canvas(1, "Low");
    GameObject* mid = canvas(3, "Mid");
    image("OnHigh", high, 0, 0);
    image("OnLow", low, 0, 0);
    GameObject* first = image("First", low, 200, 0);
    GameObject* second = image("Second", low, 200, 0);
    image("Child", first, 0, 0, 50, 50);
    image("OnMid", mid, 0, 200);
    GameObject* nested = image("Holder", low, 0, 200);
    nested->addComponent<Canvas>()->sortingOrder = 4;  // drawn over Mid
    // Holder covers the same square as OnMid and now sorts above it, so its own picture would
    // otherwise win at (80, 280).
    nested->getComponent<Image>()->raycastTarget = false;
    image("Nested", nested, 0, 0, 50, 50);
    GameObject* sameOrder = image("SameOrderHolder", low, 300, 300);
    // An equal order gives no lift over the parent canvas, so AfterSameOrder, a later sibling,
    // still covers InSameOrder.
    sameOrder->addComponent<Canvas>()->sortingOrder = 1;  // part of Low
    image("InSameOrder", sameOrder, 0, 0);
    image("AfterSameOrder", low, 300, 300);

    struct Case {
        Vec2 at;
        const char* expected;
    };
    // At (210, 10) Child loses to Second because First's whole subtree is drawn before the next
    // sibling. Nested spans x 0 to 50 and y 200 to 250, so it wins at (20, 220) but leaves (80,
    // 280) to OnMid.
    for (Case c : {Case{{50, 50}, "OnHigh"}, Case{{250, 50}, "Second"}, Case{{210, 10}, "Second"},
                   Case{{20, 220}, "Nested"}, Case{{80, 280}, "OnMid"},
                   Case{{350, 350}, "AfterSameOrder"}}) {
        GameObject* hit = EventSystem::raycast(c.at);
        ASSERT_NE(hit, nullptr) << c.expected;
        EXPECT_EQ(hit->name, c.expected);
    }
    // With Second gone, First and its child overlap here, and the child is drawn over its parent.
    second->setActive(false);
    EXPECT_EQ(EventSystem::raycast({210, 10})->name, "Child");
    // Disabling just the Canvas component takes its images out of hit testing, though their
    // objects stay active.
    high->getComponent<Canvas>()->enabled = false;
    EXPECT_EQ(EventSystem::raycast({50, 50})->name, "OnLow");
    EXPECT_EQ(EventSystem::raycast({50, 450}), nullptr);
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHoveredObjectAndItsAncestors) {
    GameObject* root = canvas(0);
    GameObject* buttonObject = image("Button", root, 0, 0);
    buttonObject->addComponent<Probe>();
    GameObject* label = image("Label", buttonObject, 25, 25, 50, 50);
    label->addComponent<Probe>();
    GameObject* other = image("Other", root, 200, 0);
    other->addComponent<Probe>();

    Input::movePointer({10, 10});
    frames(1);
    // The button is an ancestor of the label, so it stays hovered: the log gains Label:enter but
    // no Button:exit.
    Input::movePointer({50, 50});  // onto the label, still inside the button
    frames(1);
    Input::movePointer({15, 15});  // back off the label
    frames(1);
    Input::movePointer({250, 50});
    frames(1);
    Input::movePointer({250, 500});
    // The second frame, with the pointer at rest, shows that the exit is not sent again.
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:enter", "Label:enter", "Label:exit",
                                             "Button:exit", "Other:enter", "Other:exit"}));
    EXPECT_EQ(EventSystem::hoveredObject(), nullptr);
}

TEST_F(EventSystemTest, PointerUpGoesToThePressedObjectWhereverTheRelease) {
    GameObject* root = canvas(0);
    GameObject* item = image("Item", root, 0, 0);
    item->addComponent<Probe>();
    GameObject* other = image("Other", root, 200, 0);
    other->addComponent<Probe>();
    pointer({50, 50}, true);
    pointer({250, 50}, true);
    pointer({250, 50}, false);
    std::vector<std::string> presses;
    // The drag also logs hover events, which are left out here. Mouse lines would pass this
    // filter, so the check also proves that interface objects get none.
    for (auto& line : log)
        if (line.find("enter") == std::string::npos && line.find("exit") == std::string::npos)
            presses.push_back(line);
    EXPECT_EQ(presses, (std::vector<std::string>{"Item:down", "Item:up"}));
}

TEST_F(EventSystemTest, SelectedObjectIsTheButtonClickedLast) {
    int clicks = 0;
    GameObject* root = canvas(0);
    Button* a = button("A", root, 0, 0, &clicks);
    Button* b = button("B", root, 200, 0, &clicks);
    GameObject* seenInListener = nullptr;
    // The selection must already be set when listeners run, so this one records what it sees
    // during the click.
    a->addListener([&] { seenInListener = EventSystem::currentSelectedGameObject(); });

    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
    tap({50, 50});
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), a->gameObject());
    EXPECT_EQ(seenInListener, a->gameObject());
    tap({50, 500});  // empty space keeps the selection
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), a->gameObject());
    tap({250, 50});
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), b->gameObject());
    EventSystem::setSelectedGameObject(nullptr);
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ClickButtonByNameFindsTheFirstActiveOne) {
    int hidden = 0, shown = 0;
    GameObject* root = canvas(0);
    // The inactive button comes first in the hierarchy, so a search that ignored activity would
    // find it.
    button("Retry", root, 0, 0, &hidden)->gameObject()->setActive(false);
    Button* visible = button("Retry", root, 200, 0, &shown);
    EXPECT_TRUE(EventSystem::clickButton("Retry"));
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(shown, 1);
    // A click by name selects the button just as a tap does.
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), visible->gameObject());
    EXPECT_FALSE(EventSystem::clickButton("Missing"));
}

TEST_F(EventSystemTest, MouseDownAndUpReachTheTopmostColliderPressed) {
    GameObject* cam = engine().createObject("Camera");
    cam->addComponent<Camera>();
    auto collider = [&](const char* name, Vec3 at, int order) {
        GameObject* o = engine().createObject(name);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider2D>();
        // The sorting order of the sprite decides which of two overlapping colliders is on top.
        o->addComponent<SpriteRenderer>()->sortingOrder = order;
        o->addComponent<Probe>();
        return o;
    };
    collider("Under", {0, 0, 0}, 0);
    collider("Over", {0.3f, 0, 0}, 2);
    collider("Aside", {3, 0, 0}, 0);
    // Pixels per world unit, about 83.3. World (0, 0) maps to pixel (240, 400), so world (0.1, 0)
    // lands near (248.3, 400).
    const float ppu = 800 / 9.6f;
    auto screenOf = [&](float wx, float wy) { return Vec2{240 + wx * ppu, 400 + wy * ppu}; };

    pointer(screenOf(0.1f, 0), true);   // both overlap here: Over is on top
    // The release belongs to the collider that was pressed, so Over gets the mouseup and Aside
    // gets nothing.
    pointer(screenOf(3, 0), false);     // released over another collider
    pointer(screenOf(-0.4f, 0), true);  // only Under
    pointer(screenOf(-0.4f, 0), false);
    pointer(screenOf(0, 3), true);  // nothing
    pointer(screenOf(0, 3), false);
    // The whole log is compared, so any hover or pointer event sent to a collider would fail here
    // too.
    EXPECT_EQ(log, (std::vector<std::string>{"Over:mousedown", "Over:mouseup", "Under:mousedown",
                                             "Under:mouseup"}));
}

}  // namespace
}  // namespace zs

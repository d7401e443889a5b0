#include <functional>
#include <string>
#include <vector>

#include "modes/level_setup.h"
#include "platform/animation/animation.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/button_highlight.h"
#include "presentation/glass_effect.h"
#include "presentation/screen_fit.h"
#include "presentation/text_gradient_color.h"
#include "progress/map_camera.h"
#include "scenes/visual_attachments.h"
#include "tests/play/play_fixture.h"

namespace zs::test {

namespace {

template <class T>
T* on(const char* name) {
    GameObject* o = Engine::get().find(name, true);
    return o ? o->getComponent<T>() : nullptr;
}

Transform* ptr(GameObject* o) {
    return o ? &o->transform() : nullptr;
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

// Buttons of different screens, each lit by the pointer as it comes over
// it: the button keeps its rectangle and still takes the tap at its centre,
// a grown copy of its picture shows, its words turn gold (white on the
// orange pictures); moving off puts it out, and so does its panel switched
// off while lit, which comes back unlit.
TEST_F(VisualAttachmentsTest, ButtonsOfEveryScreenLightUnderThePointer) {
    enum class Words { None, Gold, Own };
    struct Case {
        const char* label;
        std::string scene;
        std::function<void(HeadlessDriver&)> open;
        std::string button;
        Words words;
    };
    auto nothing = [](HeadlessDriver&) {};
    auto clickThen = [](std::string name) {
        return [name](HeadlessDriver& d) {
            ASSERT_TRUE(d.click(name)) << name;
            d.seconds(1);
        };
    };
    auto paused = [this](HeadlessDriver& d) {
        untilPlaying();
        ASSERT_TRUE(d.click("PauseButton"));
        d.seconds(1);
    };
    auto mapPopUp = [](HeadlessDriver& d) {
        d.seconds(2);
        ASSERT_NE(MapCamera::instance.get(), nullptr);
        MapCamera::instance->showPopUp(session().records.at(0));
        d.seconds(1);
    };
    const std::vector<Case> cases{
        {"home close", kHomeScene, nothing, "ExitButton", Words::None},
        {"home levels", kHomeScene, nothing, "LevelModeButton", Words::Gold},
        {"home classic", kHomeScene, nothing, "ClassicModeButton", Words::Own},
        {"pause resume", kPlayScene, paused, "ResumeButton", Words::Gold},
        {"confirm yes", kHomeScene, clickThen("ExitButton"), kConfirmYesButton, Words::Own},
        {"settings done", kHomeScene, clickThen(kSettingsButtonObject), "SettingsDoneButton",
         Words::Gold},
        {"map pop-up play", kMapScene, mapPopUp, "PlayButton", Words::None},
    };
    auto buttonAt = [](Vec2 p) -> GameObject* {
        for (Transform* t = ptr(EventSystem::raycast(p)); t; t = t->parent())
            if (t->gameObject()->getComponent<Button>()) return t->gameObject();
        return nullptr;
    };
    // The grown copy a lit button shows: a child of the button, or of the
    // card a clear button lies on.
    auto litPicture = [](GameObject* b) -> GameObject* {
        for (GameObject* o : {b, b->transform().parent()->gameObject()})
            for (Transform* t : o->transform().children())
                if (t->gameObject()->name == kLitPictureObject && t->gameObject()->activeSelf())
                    return t->gameObject();
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        start(c.scene, 1);
        c.open(d());
        GameObject* b = Engine::get().find(c.button);
        ASSERT_NE(b, nullptr);
        Rect rest = b->getComponent<RectTransform>()->screenRect();
        Vec2 centre{rest.x + rest.width / 2, rest.y + rest.height / 2};
        Text* words = b->getComponentInChildren<Text>();
        ASSERT_EQ(words != nullptr, c.words != Words::None);
        Color own = words ? words->color : Color{};

        Input::movePointer(centre);
        d().frames(1);
        auto* h = b->getComponent<ButtonHighlight>();
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->lit());
        Rect now = b->getComponent<RectTransform>()->screenRect();
        EXPECT_EQ((Vec2{now.width, now.height}), (Vec2{rest.width, rest.height}));
        EXPECT_EQ(buttonAt(centre), b);
        GameObject* lit = litPicture(b);
        ASSERT_NE(lit, nullptr);
        EXPECT_GT(lit->getComponent<RectTransform>()->screenRect().width, rest.width);
        if (words) {
            EXPECT_EQ(words->color, c.words == Words::Gold ? kGold : own);
        }

        Input::movePointer({2, 2});
        d().frames(1);
        EXPECT_FALSE(h->lit());
        EXPECT_EQ(litPicture(b), nullptr);
        if (words) {
            EXPECT_EQ(words->color, own);
        }

        GameObject* panel = b->transform().parent()->gameObject();
        Input::movePointer(centre);
        d().frames(1);
        ASSERT_TRUE(h->lit());
        panel->setActive(false);
        EXPECT_FALSE(h->lit());
        Input::movePointer({2, 2});
        d().frames(2);
        panel->setActive(true);
        d().frames(1);
        EXPECT_FALSE(h->lit());
        EXPECT_EQ(litPicture(b), nullptr);
        Input::movePointer({0, 0});
        driver_.reset();
        Engine::get().reset();
    }
}

// Touch screens have no hover: a tap on a switch toggles it and leaves
// nothing lit, and it stays so while the finger is away; the switch shows
// its new picture.
TEST_F(VisualAttachmentsTest, NothingStaysLitAfterATap) {
    start(kHomeScene, 1);
    d().frames(2);
    GameObject* music = Engine::get().find("MusicSwitch");
    ASSERT_NE(music, nullptr);
    Rect r = music->getComponent<RectTransform>()->screenRect();
    Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    SpriteRef before = music->getComponent<Image>()->sprite;
    d().press(centre);
    d().release(centre);
    d().frames(10);
    EXPECT_NE(music->getComponent<Image>()->sprite, before) << "the tap toggled the music";
    for (auto& o : Engine::get().objects()) {
        if (auto* h = o->getComponent<ButtonHighlight>()) {
            EXPECT_FALSE(h->lit()) << o->name;
        }
    }
    auto* follower = Engine::get().findObjectOfType<ButtonHighlighter>(true);
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->litNow(), nullptr);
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

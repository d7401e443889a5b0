/*
 * Checks what DrawList produces from a scene: which items, in which order, at what place and
 * opacity. Tests build sprites, canvases and images with the fixture's helpers, then build the
 * list and read its items or its hash. An item list reflects the scene at the last build, so a
 * change shows only after building again. The picture tests use collectPictures instead, which
 * also covers objects that are not drawn at the moment.
 */
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <map>

#include "engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/prepared_pictures.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/rect_transform.h"

namespace zs {
namespace {

// The path is made up and the size is given by hand, so the tests need no picture files.
SpriteRef makeSprite(std::string name, float w = 100, float h = 100) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->file = "/nowhere/" + name + ".svg";
    s->widthPx = w;
    s->heightPx = h;
    return s;
}

class DrawListTest : public test::EngineTest {
protected:
    // The z argument is a world position, so depth is independent of the parent.
    GameObject* sprite(const std::string& name, int order, float z, Transform* parent = nullptr) {
        GameObject* o = engine().createObject(name, parent);
        o->transform().setPosition({0, 0, z});
        auto* sr = o->addComponent<SpriteRenderer>();
        sr->sprite = makeSprite(name);
        sr->sortingOrder = order;
        return o;
    }
    GameObject* canvas(const std::string& name, int order) {
        GameObject* o = engine().createObject(name);
        o->addComponent<Canvas>()->sortingOrder = order;
        o->addComponent<RectTransform>();
        return o;
    }
    // Gives the image a 50 by 20 rectangle that differs from its 100 by 100 sprite, which lets
    // tests tell layout size from picture size.
    GameObject* image(const std::string& name, GameObject* parent, Color color = Color::white()) {
        GameObject* o = engine().createObject(name, &parent->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->sizeDelta = {50, 20};
        auto* im = o->addComponent<Image>();
        im->sprite = makeSprite(name);
        im->color = color;
        return o;
    }
    // Names of the drawn items, from their sprites or texts.
    std::vector<std::string> names() {
        list.build();
        std::vector<std::string> out;
        for (auto& i : list.items())
            out.push_back(i.kind == DrawItem::Kind::Text ? i.text : i.sprite->name);
        return out;
    }
    DrawList list;
};

using Names = std::vector<std::string>;

TEST_F(DrawListTest, WorldOrderIsSortingOrderThenDepthThenCreationAndInterfaceComesLast) {
    GameObject* scratch = sprite("scratch", 0, 0);
    GameObject* ui = canvas("ui", -100);
    image("panel", ui);
    sprite("top", 1, 0);
    sprite("nearFirst", 0, -1);
    sprite("far", 0, 5);
    GameObject* label = engine().createObject("label");
    label->addComponent<TextMesh>()->text = "mid";
    label->getComponent<TextMesh>()->sortingOrder = 0;
    sprite("nearSecond", 0, -1);
    // "top" is last of the world items because its sorting order is higher. Within order 0, larger
    // z comes first: 5, then 0, then -1. Equal depths keep creation order, and the text takes part
    // like a sprite. The panel follows them all although its canvas has order -100.
    EXPECT_EQ(names(), (Names{"far", "scratch", "mid", "nearFirst", "nearSecond", "top", "panel"}));
    // Removing the first object moves the last one to the front of the engine's object
    // list; creation order must still hold.
    engine().destroyImmediate(scratch);
    EXPECT_EQ(names(), (Names{"far", "mid", "nearFirst", "nearSecond", "top", "panel"}));
}

TEST_F(DrawListTest, CanvasesInSortingOrderEachDepthFirstInSiblingOrder) {
    GameObject* front = canvas("front", 5);
    GameObject* back = canvas("back", -1);
    image("frontImage", front);
    GameObject* a = image("a", back);
    image("a1", a);
    GameObject* a2 = engine().createObject("a2", &a->transform());
    a2->addComponent<RectTransform>();
    a2->addComponent<Text>()->text = "a2 text";
    GameObject* b = image("b", back);
    image("b1", b);
    // A nested canvas is drawn in its own place in the canvas order.
    GameObject* nested = canvas("nested", 2);
    nested->transform().setParent(&a->transform());
    image("nestedImage", nested);
    // The canvases come in the order -1, 2, 5. "nestedImage" therefore waits until all of "back"
    // is drawn, although its canvas hangs below "a".
    EXPECT_EQ(names(), (Names{"a", "a1", "a2 text", "b", "b1", "nestedImage", "frontImage"}));

    // Moving "b" to the front of its siblings takes its child along, and the nested canvas keeps
    // its place.
    b->transform().setSiblingIndex(0);
    EXPECT_EQ(names(), (Names{"b", "b1", "a", "a1", "a2 text", "nestedImage", "frontImage"}));
}

TEST_F(DrawListTest, InactiveObjectsDisabledComponentsAndInvisibleItemsAreSkipped) {
    GameObject* parent = sprite("parent", 0, 0);
    sprite("child", 0, 0, &parent->transform());
    sprite("shown", 0, 0);
    sprite("disabled", 0, 0)->getComponent<SpriteRenderer>()->enabled = false;
    sprite("transparent", 0, 0)->getComponent<SpriteRenderer>()->color.a = 0;
    sprite("noPicture", 0, 0)->getComponent<SpriteRenderer>()->sprite = nullptr;
    GameObject* ui = canvas("ui", 0);
    image("visible", ui);
    image("imageOff", ui)->getComponent<Image>()->enabled = false;
    GameObject* hiddenPanel = image("hiddenPanel", ui);
    image("underHidden", hiddenPanel);
    GameObject* emptyFill = image("emptyFill", ui);
    // A filled image with amount 0 covers no area, so it produces no item.
    emptyFill->getComponent<Image>()->type = Image::Type::Filled;
    emptyFill->getComponent<Image>()->fillAmount = 0;
    GameObject* offCanvas = canvas("offCanvas", 1);
    offCanvas->getComponent<Canvas>()->enabled = false;
    image("onOffCanvas", offCanvas);

    // A hidden item does not affect its neighbours: each object left out above fails for a single
    // reason of its own.
    EXPECT_EQ(names(),
              (Names{"parent", "child", "shown", "visible", "hiddenPanel", "underHidden"}));
    // Deactivating an object also removes its descendants, "child" and "underHidden", unlike
    // disabling a component.
    parent->setActive(false);
    hiddenPanel->setActive(false);
    EXPECT_EQ(names(), (Names{"shown", "visible"}));
}

TEST_F(DrawListTest, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject* ui = canvas("ui", 0);
    GameObject* outer = image("outer", ui, {1, 0, 0, 0.8f});
    outer->addComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = image("inner", outer, {0, 1, 0, 1});
    inner->addComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* text = engine().createObject("t", &inner->transform());
    text->addComponent<RectTransform>();
    auto* t = text->addComponent<Text>();
    t->text = "x";
    t->hasOutline = true;
    image("sibling", ui);
    list.build();
    ASSERT_EQ(list.items().size(), 4u);
    // A group also applies to its own object: 0.8 * 0.5 = 0.4. For "inner" both groups count, 1 *
    // 0.5 * 0.5 = 0.25, and its text inherits the same factor for both fill and outline. The
    // sibling is outside both groups.
    EXPECT_FLOAT_EQ(list.items()[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(list.items()[1].color.a, 0.25f);
    EXPECT_FLOAT_EQ(list.items()[2].color.a, 0.25f);
    EXPECT_FLOAT_EQ(list.items()[2].outlineColor.a, 0.25f);
    EXPECT_FLOAT_EQ(list.items()[3].color.a, 1.0f);

    // Zero opacity at the top removes the whole subtree from the list.
    outer->getComponent<CanvasGroup>()->alpha = 0;
    EXPECT_EQ(names(), (Names{"sibling"}));
}

// A text with a bottom colour carries both, with the text's one opacity
// (its colour's, as fades set it) times the canvas groups'; a change of the
// bottom colour alone redraws. A text without one carries none.
TEST_F(DrawListTest, AGradientTextCarriesItsTopAndBottomColours) {
    GameObject* ui = canvas("ui", 0);
    ui->addComponent<CanvasGroup>()->alpha = 0.5f;
    auto text = [&](const char* words, Color top, std::optional<Color> bottom) {
        GameObject* o = engine().createObject(words, &ui->transform());
        o->addComponent<RectTransform>()->sizeDelta = {200, 50};
        auto* t = o->addComponent<Text>();
        t->text = words;
        t->color = top;
        t->bottomColor = bottom;
        return t;
    };
    text("plain", {1, 0, 0, 1}, std::nullopt);
    Text* title = text("title", {1, 1, 0.8f, 0.8f}, Color{1, 0.7f, 0.2f, 1});
    text("faded out", {1, 1, 1, 0}, Color{1, 1, 1, 1});
    // "faded out" is missing because its own colour has alpha 0; the opaque bottom colour does not
    // keep it visible.
    ASSERT_EQ(names(), (Names{"plain", "title"}));
    const auto& items = list.items();
    EXPECT_FALSE(items[0].bottomColor.has_value());
    // The group halves the 0.8. The bottom colour gets the same 0.4, although its own alpha was 1.
    EXPECT_EQ(items[1].color, (Color{1, 1, 0.8f, 0.4f}));
    ASSERT_TRUE(items[1].bottomColor.has_value());
    EXPECT_EQ(*items[1].bottomColor, (Color{1, 0.7f, 0.2f, 0.4f}));

    uint64_t before = list.hash();
    title->bottomColor = Color{1, 0.6f, 0.2f, 1};
    list.build();
    EXPECT_NE(list.hash(), before);
}

TEST_F(DrawListTest, PlacesWorldSpritesThroughTheCameraAndFillsSliders) {
    GameObject* cam = engine().createObject("cam");
    // The view is 2 * 4 = 8 units high on an output of 800 pixels.
    cam->addComponent<Camera>()->orthographicSize = 4;  // 100 pixels a unit
    cam->transform().setPosition({1, 0, -10});
    GameObject* s = sprite("s", 0, 0);
    s->transform().setPosition({2, 1, 0});
    // The negative x scale has to become a flip plus a positive width, not a negative rectangle.
    s->transform().setLocalScale({-2, 1, 1});
    s->transform().setLocalRotation(30);

    GameObject* ui = canvas("ui", 0);
    GameObject* bar = engine().createObject("bar", &ui->transform());
    bar->addComponent<RectTransform>();
    auto* slider = bar->addComponent<Slider>();
    GameObject* fill = image("fill", bar);
    slider->fillRect = Ref<GameObject>(fill);
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->value = 13;

    list.build();
    ASSERT_EQ(list.items().size(), 2u);
    const DrawItem& w = list.items()[0];
    // The sprite is one unit right of and above the camera. From the output's centre (240, 400)
    // that is 100 pixels each way, giving (340, 500) with y growing upwards.
    EXPECT_FLOAT_EQ(w.pivot.x, 340);
    EXPECT_FLOAT_EQ(w.pivot.y, 500);
    // The rectangle is given before rotation: 1 unit * 2 * 100 = 200 wide and centred on the
    // pivot, so it starts at 340 - 100.
    EXPECT_FLOAT_EQ(w.rect.x, 240);
    EXPECT_FLOAT_EQ(w.rect.width, 200);
    EXPECT_FLOAT_EQ(w.rect.height, 100);
    EXPECT_FLOAT_EQ(w.rotation, 30);
    EXPECT_TRUE(w.flipX);
    EXPECT_FALSE(w.flipY);

    const DrawItem& f = list.items()[1];
    // The slider turns the image into a filled one; the test never sets its type. The amount is
    // (13 - 10) / (20 - 10) = 0.3, and the rectangle keeps its full width of 50.
    EXPECT_TRUE(f.filled);
    EXPECT_EQ(f.fillMethod, Image::FillMethod::Horizontal);
    EXPECT_NEAR(f.fillAmount, 0.3f, 1e-6);
    EXPECT_FLOAT_EQ(f.rect.width, 50);
}

TEST_F(DrawListTest, HashFollowsThePictureOnly) {
    GameObject* s = sprite("s", 0, 0);
    GameObject* ui = canvas("ui", 0);
    GameObject* label = engine().createObject("label", &ui->transform());
    label->addComponent<RectTransform>();
    auto* text = label->addComponent<Text>();
    text->text = "12";
    list.build();
    uint64_t still = list.hash();
    // Building again without a change must give the same hash, or an unchanged scene would look
    // different on each frame.
    list.build();
    EXPECT_EQ(list.hash(), still);

    // Less than a tenth of a pixel at about 83 pixels a unit, yet it has to change the hash. Each
    // later hash is compared with the one just before it, so one change is tested at a time.
    s->transform().setPosition({0.001f, 0, 0});
    list.build();
    uint64_t moved = list.hash();
    EXPECT_NE(moved, still);

    text->text = "13";
    list.build();
    uint64_t retexted = list.hash();
    EXPECT_NE(retexted, moved);

    s->getComponent<SpriteRenderer>()->color.a = 0.99f;
    list.build();
    EXPECT_NE(list.hash(), retexted);

    // A moved object that is not drawn changes nothing.
    uint64_t before = list.hash();
    GameObject* plain = engine().createObject("plain");
    plain->transform().setPosition({3, 3, 0});
    list.build();
    EXPECT_EQ(list.hash(), before);
}

// Preparing a scene needs every picture it can show: templates and hidden
// panels included, at the size they would be drawn now.
TEST_F(DrawListTest, CollectsThePicturesOfHiddenObjectsAtTheirDrawnSize) {
    GameObject* templates = engine().createObject("templates");
    templates->setActive(false);
    GameObject* piece = sprite("piece", 0, 0, &templates->transform());
    piece->transform().setLocalScale({0.5f, 0.5f, 1});
    GameObject* ui = canvas("ui", 0);
    GameObject* panel = image("panel", ui);
    // The image now has two pictures. Both are collected, its own and the override, so either can
    // be shown later.
    panel->getComponent<Image>()->overrideSprite = makeSprite("pressed");
    panel->setActive(false);
    image("shown", ui);

    EXPECT_EQ(names(), (Names{"shown"})) << "hidden objects are not drawn";
    std::vector<PictureUse> uses;
    list.collectPictures(uses);
    std::map<std::string, PictureUse> byName;
    // Keyed by sprite name, because the order of the uses is not part of what is tested.
    for (auto& u : uses) byName[u.sprite->name] = u;
    ASSERT_EQ(byName.size(), 4u);
    // 100 px at 100 px a unit, half scale, 800 / 9.6 px a unit on screen.
    EXPECT_NEAR(byName["piece"].rect.width, 0.5f * 800 / 9.6f, 1e-3);
    // The piece itself is active; it is reported as inactive because its parent is.
    EXPECT_FALSE(byName["piece"].active);
    EXPECT_FLOAT_EQ(byName["pressed"].rect.width, 50);
    EXPECT_FALSE(byName["panel"].active);
    EXPECT_TRUE(byName["shown"].active);
}

// Pictures a behaviour hands out later are listed on the object that will
// draw them: prepared at the size that object would draw each of them.
TEST_F(DrawListTest, CollectsListedPicturesAtTheSizeTheirObjectWouldDrawThem) {
    GameObject* piece = sprite("piece", 0, 0);
    piece->transform().setLocalScale({0.5f, 0.5f, 1});
    // The list contains a null on purpose: it must be skipped, since the loop below reads the name
    // of each collected sprite.
    piece->addComponent<PreparedPictures>()->sprites = {makeSprite("wide", 200, 100), nullptr};
    GameObject* ui = canvas("ui", 0);
    GameObject* button = image("button", ui);
    button->addComponent<PreparedPictures>()->sprites = {makeSprite("pressed")};

    std::vector<PictureUse> uses;
    list.collectPictures(uses);
    std::map<std::string, PictureUse> byName;
    for (auto& u : uses) byName[u.sprite->name] = u;
    ASSERT_EQ(byName.size(), 4u);
    // A world sprite is sized by its picture, so 200 by 100 comes out twice as wide and equally
    // high under the same scale.
    EXPECT_NEAR(byName["wide"].rect.width, 2 * byName["piece"].rect.width, 1e-3);
    EXPECT_NEAR(byName["wide"].rect.height, byName["piece"].rect.height, 1e-3);
    EXPECT_FALSE(byName["wide"].active) << "not on the output now";
    // An interface image is sized by its rectangle, so the listed picture takes 50 by 20 whatever
    // its own size.
    EXPECT_FLOAT_EQ(byName["pressed"].rect.width, 50);
    EXPECT_FLOAT_EQ(byName["pressed"].rect.height, 20);
    EXPECT_EQ(names(), (Names{"piece", "button"})) << "listed pictures are not drawn";
}

}  // namespace
}  // namespace zs

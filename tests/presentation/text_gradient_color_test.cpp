#include <gtest/gtest.h>

#include "presentation/text_gradient_color.h"

#include <optional>

#include "platform/ui/widgets.h"
#include "tests/platform/engine_fixture.h"

namespace zs::test {

namespace {

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// One character of a unit square: top-left, top-right, bottom-right,
// bottom-right, bottom-left, top-left.
std::vector<UIVertex> character(Color32 own = {}) {
    Vec3 tl{0, 1, 0}, tr{1, 1, 0}, br{1, 0, 0}, bl{0, 0, 0};
    std::vector<UIVertex> v;
    for (Vec3 p : {tl, tr, br, br, bl, tl}) {
        UIVertex u;
        u.position = p;
        u.uv0 = {p.x, p.y};
        u.color = own;
        v.push_back(u);
    }
    return v;
}

Gradient gradient(std::vector<Gradient::Key> keys) {
    Gradient g;
    g.colorKeys = std::move(keys);
    return g;
}

}  // namespace

// Two keys give the same two triangles as the plain text, with the starting
// corners (top when vertical, left when horizontal) in the first colour.
TEST(TextGradientColor, TwoKeysColourTheStartingAndEndingEdges) {
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical);
        TextGradientColor g;
        g.isVertical = vertical;
        g.gradientColor = gradient({{kRed, 0}, {kBlue, 1}});
        auto in = character();
        auto out = g.modifyMesh(in);
        ASSERT_EQ(out.size(), 6u);
        for (const UIVertex& v : out) {
            bool start = vertical ? v.position.y == 1 : v.position.x == 0;
            EXPECT_EQ(v.color, Color32::from(start ? kRed : kBlue))
                << v.position.x << "," << v.position.y;
        }
    }
}

// Inner keys split each character into bands that end at their keys' times,
// with interpolated positions and texture coordinates.
TEST(TextGradientColor, InnerKeysSplitCharactersIntoBandsAtTheirTimes) {
    struct Case {
        std::vector<Gradient::Key> keys;
        std::vector<float> edges;  // y of each band's lower edge, top down
    };
    for (const Case& c :
         {Case{{{kRed, 0}, {kGreen, 0.5f}, {kBlue, 1}}, {0.5f, 0}},
          Case{{{kRed, 0}, {kGreen, 0.25f}, {kRed, 0.5f}, {kBlue, 1}}, {0.75f, 0.5f, 0}}}) {
        SCOPED_TRACE(c.keys.size());
        TextGradientColor g;
        g.gradientColor = gradient(c.keys);
        auto in = character();
        in.insert(in.end(), in.begin(), in.end());  // two characters
        auto out = g.modifyMesh(in);
        ASSERT_EQ(out.size(), 2 * 6 * (c.keys.size() - 1));
        for (size_t band = 0; band < c.edges.size(); ++band) {
            // Band vertices A, B, E, E, F, A: E and F lie on the band's lower edge.
            const UIVertex& e = out[band * 6 + 2];
            const UIVertex& f = out[band * 6 + 4];
            EXPECT_FLOAT_EQ(e.position.y, c.edges[band]) << band;
            EXPECT_FLOAT_EQ(f.position.y, c.edges[band]) << band;
            EXPECT_FLOAT_EQ(e.uv0.y, c.edges[band]) << band;
            EXPECT_EQ(e.color, Color32::from(c.keys[band + 1].color)) << band;
        }
    }
}

// Multiplying keeps the text's own colour: (own x key) / 256 per channel.
TEST(TextGradientColor, MultiplyingWithTheTextColourDropsTheRemainder) {
    TextGradientColor g;
    g.multiplyTextColor = true;
    g.gradientColor = gradient({{Color{1, 0.5f, 0, 1}, 0}, {Color{1, 1, 1, 1}, 1}});
    auto out = g.modifyMesh(character({200, 100, 50, 255}));
    ASSERT_EQ(out.size(), 6u);
    // 255 * 200 / 256 = 199; 128 * 100 / 256 = 50; 0; 255 * 255 / 256 = 254.
    EXPECT_EQ(out[0].color, (Color32{199, 50, 0, 254}));
    EXPECT_EQ(out[2].color, (Color32{199, 99, 49, 254}));
}

TEST(TextGradientColor, FewerThanTwoKeysEmitNothing) {
    TextGradientColor g;
    g.gradientColor = gradient({{kRed, 0}});
    EXPECT_TRUE(g.modifyMesh(character()).empty());
}

class TextGradientColorOnText : public EngineTest {};

// On a text the gradient sets the colours the interface draws with, as soon
// as its object is switched on (a panel shown in a frame shows its title so
// in that frame): a vertical one the text's top and bottom colours from its
// first and last keys, times the text's own colour when multiplying; a
// horizontal one its middle colour alone. A gradient changed later (a button
// lit under the pointer) is drawn from the next frame.
TEST_F(TextGradientColorOnText, SetsTheTextsTopAndBottomColours) {
    const float k254 = 254 / 255.0f;
    struct Case {
        bool vertical, multiply;
        Color top;
        std::optional<Color> bottom;
    };
    for (const Case& c :
         {Case{true, false, kRed, kBlue}, Case{false, false, Color{0.5f, 0, 0.5f, 1}, std::nullopt},
          Case{true, true, Color{k254, 0, 0, k254}, Color{0, 0, k254, k254}}}) {
        SCOPED_TRACE(testing::Message() << c.vertical << c.multiply);
        GameObject* panel = engine().createObject("Panel");
        panel->setActive(false);
        GameObject* title = engine().createObject("Title", &panel->transform());
        Text* text = title->addComponent<Text>();
        text->color = {1, 0.5f, 1, 1};
        text->bottomColor = Color{0, 1, 0, 1};  // gone when the gradient is horizontal
        auto* g = title->addComponent<TextGradientColor>();
        g->isVertical = c.vertical;
        g->multiplyTextColor = c.multiply;
        g->gradientColor = gradient({{kRed, 0}, {kGreen, 0.5f}, {kBlue, 1}});
        if (!c.vertical) g->gradientColor = gradient({{kRed, 0}, {kBlue, 1}});
        panel->setActive(true);
        EXPECT_EQ(text->color, c.top);
        EXPECT_EQ(text->bottomColor, c.bottom);

        g->gradientColor = gradient({{kGreen, 0}, {kGreen, 1}});
        frames(1);
        // Multiplied: 128 x 255 / 256 = 127 for green.
        Color green = c.multiply ? Color{0, 127 / 255.0f, 0, k254} : kGreen;
        EXPECT_EQ(text->color, green);
        if (c.vertical) {
            EXPECT_EQ(text->bottomColor, green);
        }
        engine().destroyImmediate(panel);
    }
}

}  // namespace zs::test

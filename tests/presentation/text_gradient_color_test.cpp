#include <gtest/gtest.h>

#include "presentation/text_gradient_color.h"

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

}  // namespace zs::test

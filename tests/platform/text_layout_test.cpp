/*
 * Checks how text is broken into lines and shrunk to fit a box, first through layoutText alone and
 * then through the Text component and the draw list. Most checks use a made-up font with simple
 * widths, so that each expected break and size can be worked out by hand. The game font's model
 * and the UTF-8 decoder beneath the measuring have tests of their own. Measuring can be replaced
 * for the whole process with TextMetrics::install, which the component tests undo in TearDown.
 */
#include "platform/text/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine_fixture.h"
#include "platform/render/draw_list.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace zs {
namespace {

// Every character half the size wide and lines the size tall: at 10 px a
// 50 px box holds 10 characters a line.
class FixedMetrics : public TextMetrics {
public:
    float lineWidth(std::string_view line, float sizePx) const override {
        float n = 0;
        // nextCodePoint moves i forward itself, so the loop has no step of its own. Counting
        // characters and not bytes makes "é", two bytes long, as wide as "e".
        for (size_t i = 0; i < line.size(); ++n) nextCodePoint(line, i);
        return n * sizePx / 2;
    }
    float lineHeight(float sizePx) const override { return sizePx; }
};

const FixedMetrics kFixed;
using Lines = std::vector<std::string>;

TextLayout wrapped(std::string_view text, float boxWidth = 50) {
    // A height of 1000 has room for 100 lines of 10 px, so fits depends on the width alone.
    return layoutText(text, {.fontPx = 10, .boxWidth = boxWidth, .boxHeight = 1000, .wrap = true},
                      kFixed);
}

TEST(TextLayout, BreaksLinesAtSpacesNewlinesAndInsideWordsWiderThanTheBox) {
    struct Case {
        const char* text;
        Lines lines;
        bool brokeWords;
    };
    // At 5 px a character, "the quick" is 45 px wide and adding " brown" would make it 75, so the
    // line ends before the space. A line of exactly 50 px is still allowed. A word that is too
    // wide starts on a new line and is cut after ten characters. Empty text gives no lines, but
    // text made of spaces or ending in a newline gives an empty one.
    const Case cases[] = {
        {"", {}, false},
        {"short", {"short"}, false},
        {"the quick brown fox jumps", {"the quick", "brown fox", "jumps"}, false},
        {"abcde abcd", {"abcde abcd"}, false},  // exactly the box's width
        {"abcdefghijklmnopqrstuvwxyz", {"abcdefghij", "klmnopqrst", "uvwxyz"}, true},
        {"hi abcdefghijkl", {"hi", "abcdefghij", "kl"}, true},
        {"one\ntwo three four", {"one", "two three", "four"}, false},
        {"a\n\nb", {"a", "", "b"}, false},
        {"a\r\nb\n", {"a", "b", ""}, false},
        // Spaces inside a line stay, spaces at a break and at the end go.
        {"a  b      c", {"a  b", "c"}, false},
        {"  indented text", {"  indented", "text"}, false},
        {"word   ", {"word"}, false},
        {"   ", {""}, false},
        // Broken between characters, never inside one.
        {"ééééééééééééé", {"éééééééééé", "ééé"}, true},
    };
    for (const Case& c : cases) {
        TextLayout layout = wrapped(c.text);
        EXPECT_EQ(layout.lines, c.lines) << '"' << c.text << '"';
        EXPECT_EQ(layout.brokeWords, c.brokeWords) << '"' << c.text << '"';
        EXPECT_TRUE(layout.fits) << '"' << c.text << '"';
    }
    // A box narrower than one character still moves on, a character a line.
    EXPECT_EQ(wrapped("abc", 1).lines, (Lines{"a", "b", "c"}));
    // A character is 5 px wide in a box of 1, so the lines are returned but do not fit.
    EXPECT_FALSE(wrapped("abc", 1).fits);
    // Comparisons with NaN are false, so a careless width test could loop forever or not break at
    // all. The text must come out as in a box that is too narrow.
    EXPECT_EQ(wrapped("abc", std::numeric_limits<float>::quiet_NaN()).lines.size(), 3u);
}

TEST(TextLayout, WithoutWrappingOnlyNewlinesBreakAndTheBoxDecidesFits) {
    TextLayoutSettings s{.fontPx = 10, .boxWidth = 50, .boxHeight = 20};
    TextLayout one = layoutText("the quick brown fox", s, kFixed);
    EXPECT_EQ(one.lines, (Lines{"the quick brown fox"}));
    // 19 characters at 5 px each.
    EXPECT_FLOAT_EQ(one.width, 95);
    EXPECT_FALSE(one.fits) << "wider than the box";
    TextLayout two = layoutText("the quick\nbrown", s, kFixed);
    EXPECT_EQ(two.lines, (Lines{"the quick", "brown"}));
    // Two lines of 10 px fill the height of 20 exactly, and that still fits.
    EXPECT_FLOAT_EQ(two.height, 20);
    EXPECT_TRUE(two.fits);
    EXPECT_EQ(two.joined(), "the quick\nbrown");
    EXPECT_FALSE(layoutText("a\nb\nc", s, kFixed).fits) << "taller than the box";
}

TEST(TextLayout, BestFitShrinksToTheLargestSizeThatFits) {
    // 20 px: two lines of "aaaa", 40 px tall. 11 px: one line, but 11 px tall.
    TextLayoutSettings s{.fontPx = 20,
                         .boxWidth = 50,
                         .boxHeight = 10,
                         .wrap = true,
                         .bestFit = true,
                         .minFontPx = 1};
    TextLayout layout = layoutText("aaaa bbbb", s, kFixed);
    // At 10 px the nine characters are 45 px wide and their one line is exactly as tall as the
    // box.
    EXPECT_FLOAT_EQ(layout.fontPx, 10);
    EXPECT_EQ(layout.lines, (Lines{"aaaa bbbb"}));
    EXPECT_TRUE(layout.fits);

    // Sizes go down in steps from the top size: 21, 19, ... 11, 9.
    s.fontPx = 21, s.stepPx = 2;
    // 11 is still too tall, and 10 would fit but is not among the steps, so the result is 9.
    EXPECT_FLOAT_EQ(layoutText("aaaa bbbb", s, kFixed).fontPx, 9);

    // Without wrapping it shrinks until the longest line fits the width.
    TextLayoutSettings unwrapped{
        .fontPx = 30, .boxWidth = 50, .boxHeight = 100, .bestFit = true, .minFontPx = 4};
    // The 25 letters are 62.5 px wide at size 5 and exactly 50 at size 4, which is also the
    // minimum.
    EXPECT_FLOAT_EQ(layoutText("abcdefghijklmnopqrstuvwxy", unwrapped, kFixed).fontPx, 4);

    // A text that fits at its size keeps it.
    s.boxHeight = 30;
    EXPECT_FLOAT_EQ(layoutText("ab", s, kFixed).fontPx, 21);
}

TEST(TextLayout, BestFitShrinksBeforeItBreaksAWord) {
    // 12 characters: at 10 px 60 px wide, at 8 px 48.
    TextLayoutSettings s{.fontPx = 10,
                         .boxWidth = 50,
                         .boxHeight = 100,
                         .wrap = true,
                         .bestFit = true,
                         .minFontPx = 2};
    TextLayout layout = layoutText("abcdefghijkl", s, kFixed);
    EXPECT_FLOAT_EQ(layout.fontPx, 8);
    EXPECT_EQ(layout.lines, (Lines{"abcdefghijkl"}));
    EXPECT_FALSE(layout.brokeWords);

    // When no size down to the minimum holds the word, the largest that
    // fits with the word broken is used.
    s.minFontPx = 9;
    layout = layoutText("abcdefghijkl", s, kFixed);
    // The word is 60 px wide at 10 and 54 at 9, so neither size holds it whole. The search then
    // returns to the top size, where the two pieces are 50 and 10 px wide and 20 px tall together.
    EXPECT_FLOAT_EQ(layout.fontPx, 10);
    EXPECT_EQ(layout.lines, (Lines{"abcdefghij", "kl"}));
    EXPECT_TRUE(layout.brokeWords);
    EXPECT_TRUE(layout.fits);
}

TEST(TextLayout, FitsIsFalseWhenEvenTheMinimumSizeDoesNotFit) {
    TextLayoutSettings s{.fontPx = 10,
                         .boxWidth = 20,
                         .boxHeight = 5,
                         .wrap = true,
                         .bestFit = true,
                         .minFontPx = 8};
    TextLayout layout = layoutText("aaaa bbbb cccc dddd", s, kFixed);
    EXPECT_FALSE(layout.fits);
    // At 8 px a word is 16 px wide and two words with their space are 36, so each word gets a
    // line. Four lines are 32 px tall in a box of 5. The layout at the minimum size is returned
    // all the same, so a caller has to look at fits.
    EXPECT_FLOAT_EQ(layout.fontPx, 8);
    EXPECT_EQ(layout.lines, (Lines{"aaaa", "bbbb", "cccc", "dddd"}));

    // A minimum above the size is the size; settings that make no sense set nothing.
    s.minFontPx = 50;
    // A minimum of 50 must not enlarge text whose own size is 10.
    EXPECT_FLOAT_EQ(layoutText("aaaa bbbb cccc dddd", s, kFixed).fontPx, 10);
    for (float bad : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        s.fontPx = bad;
        TextLayout none = layoutText("aaaa", s, kFixed);
        EXPECT_TRUE(none.lines.empty()) << bad;
        EXPECT_FALSE(none.fits) << bad;
    }
    // A huge size with a tiny step still ends.
    s.fontPx = 1e9f, s.stepPx = 1e-6f, s.minFontPx = 8;
    // Near 1e9 neighbouring floats are 64 apart, so taking away 1e-6 changes nothing and a loop
    // that simply subtracted the step would never end.
    EXPECT_FALSE(layoutText("aaaa bbbb cccc dddd", s, kFixed).fits);
}

TEST(GameFontModel, MeasuresLikeTheFontAndSurvivesAnyBytes) {
    // Widths SDL_ttf gives the game font (tests/sdl checks the model closely).
    struct Case {
        const char* text;
        float sizePx, fontWidth;
    };
    const Case cases[] = {{"Level complete", 28, 216},
                          {"Match three animals in a row to free them from the cages!", 28, 838},
                          {"WAVE AWAY: Try Again, Yay!", 12, 165},
                          {"Tap and hold to see what a booster does before you use it.", 48, 1462}};
    const GameFontModel& model = GameFontModel::shared();
    // The model may be off by 2 percent, which is about 4 px for the width of 216.
    for (const Case& c : cases)
        EXPECT_NEAR(model.lineWidth(c.text, c.sizePx), c.fontWidth, c.fontWidth * 0.02) << c.text;
    // Line height is not a fixed multiple of the size: 32 / 28 is about 1.14, while 12 / 10 is
    // 1.2.
    EXPECT_FLOAT_EQ(model.lineHeight(28), 32);
    EXPECT_FLOAT_EQ(model.lineHeight(10), 12);

    // Characters the font lacks and ill-formed bytes are one missing-glyph box each.
    float box = model.lineWidth("\xEE\x80\x80", 100);  // a private-use character
    // Rules out a width of zero, with which the comparisons below would prove nothing.
    EXPECT_GT(box, 0);
    EXPECT_FLOAT_EQ(model.lineWidth("\xFF", 100), box);
    EXPECT_FLOAT_EQ(model.lineWidth("\xE2\x82", 100), 2 * box) << "a cut-off sequence";
    EXPECT_FLOAT_EQ(model.lineWidth("abc", 0), 0);
    EXPECT_FLOAT_EQ(model.lineWidth("abc", std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(NextCodePoint, DecodesUtf8AndStepsOverIllFormedBytesOneAtATime) {
    struct Case {
        const char* text;
        std::vector<char32_t> codePoints;
    };
    // The three characters of the second text take two, three and four bytes. A bad byte becomes
    // U+FFFD and decoding resumes at the very next byte, so in "\xC3(" the bracket is not
    // swallowed by the lead byte before it.
    const Case cases[] = {
        {"a", {U'a'}},
        {"é€😀", {0xE9, 0x20AC, 0x1F600}},
        {"\x80z", {0xFFFD, U'z'}},
        {"\xE2\x82", {0xFFFD, 0xFFFD}},
        {"\xC3(", {0xFFFD, U'('}},
    };
    for (const Case& c : cases) {
        std::string_view text = c.text;
        std::vector<char32_t> got;
        // The call advances i, by at least one byte even on bad input, or this loop would not end.
        for (size_t i = 0; i < text.size();) got.push_back(nextCodePoint(text, i));
        EXPECT_EQ(got, c.codePoints) << c.text;
    }
}

class TextComponentTest : public test::EngineTest {
protected:
    void TearDown() override {
        // Brings back the game font's model, since installed metrics would otherwise stay in use
        // for later tests.
        TextMetrics::install(nullptr);
        EngineTest::TearDown();
    }
    // Builds a canvas with one text object under it. The box becomes the sizeDelta of the label's
    // own RectTransform, which tests change later to resize it.
    Text* label(std::string text, Vec2 box, int fontSize) {
        GameObject* canvas = engine().createObject("canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>()->sizeDelta = {480, 800};
        GameObject* o = engine().createObject("label", &canvas->transform());
        o->addComponent<RectTransform>()->sizeDelta = box;
        Text* t = o->addComponent<Text>();
        t->text = std::move(text);
        t->fontSize = fontSize;
        return t;
    }
};

TEST_F(TextComponentTest, LaysOutInItsBoxAndFollowsChanges) {
    TextMetrics::install(std::make_shared<FixedMetrics>());
    Text* t = label("the quick brown fox jumps", {50, 30}, 10);
    EXPECT_EQ(t->layout().lines, (Lines{"the quick brown fox jumps"})) << "no wrapping by default";
    EXPECT_FALSE(t->fits());

    t->wrap = true;
    EXPECT_EQ(t->layout().lines, (Lines{"the quick", "brown fox", "jumps"}));
    EXPECT_TRUE(t->fits());
    // The fields are assigned directly, with no call to say so, and the next query must still give
    // a new layout.
    t->text = "the quick brown fox jumps over it";
    EXPECT_FALSE(t->fits()) << "four lines in a box three tall";

    t->bestFit = true;
    t->minFontSize = 4;
    EXPECT_TRUE(t->fits());
    // At 8 px a line holds 12 characters, which takes four lines or 32 px, too tall for 30. At 7
    // px it holds 14, so "jumps over it" stays together and three lines take 21 px.
    EXPECT_EQ(t->fontSizeUsed(), 7);

    t->gameObject()->getComponent<RectTransform>()->sizeDelta = {100, 30};
    // At 10 px the line now holds 20 characters, so two lines are enough and no shrinking is
    // needed.
    EXPECT_EQ(t->fontSizeUsed(), 10) << "a wider box";
    t->gameObject()->transform().setLocalScale({2, 2, 1});
    EXPECT_FLOAT_EQ(t->layout().fontPx, 20) << "scaled with its object";
    // The layout is in scaled pixels, but fontSizeUsed stays in the units of fontSize, so 20 px at
    // a scale of 2 is reported as 10.
    EXPECT_EQ(t->fontSizeUsed(), 10);

    // Other measuring makes the kept layout stale.
    float fixedWidth = t->layout().width;
    TextMetrics::install(nullptr);
    // Neither the text nor the box has changed, so a layout kept by those alone would still have
    // the old width.
    EXPECT_NE(t->layout().width, fixedWidth);
    EXPECT_EQ(&TextMetrics::current(), &GameFontModel::shared());
}

TEST_F(TextComponentTest, TheDrawListDrawsTheLinesAtTheSizeUsed) {
    TextMetrics::install(std::make_shared<FixedMetrics>());
    Text* t = label("aaaa bbbb cccc", {50, 20}, 20);
    t->wrap = true;
    t->bestFit = true;
    t->minFontSize = 4;
    DrawList list;
    list.build();
    ASSERT_EQ(list.items().size(), 1u);
    // At 11 px the same two lines would be 22 px tall in a box of 20, and at 10 px they fill it
    // exactly. The draw item carries the breaks as newlines and the size after shrinking, not the
    // 20 that was asked for.
    EXPECT_EQ(list.items()[0].text, "aaaa bbbb\ncccc");
    EXPECT_FLOAT_EQ(list.items()[0].fontPx, 10);
    EXPECT_EQ(t->fontSizeUsed(), 10);
}

}  // namespace
}  // namespace zs

/*
 * Checks the seeded random generator for fixed sequences, bounds and even spread. The generator is
 * reached through static calls and keeps one shared state, so a test seeds it before drawing, and
 * its results depend on the number and order of the draws made since. Adding a draw in the middle
 * of a test shifts the values after it.
 */
#include "platform/services/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zs {
namespace {

// Fixed outputs: a change here changes every seeded game and scenario.
TEST(RandomTest, SeededSequenceIsFixed) {
    Random::seed(42);
    const std::vector<std::uint64_t> raw = {0x15780b2e0c2ec716ull, 0x6104d9866d113a7eull,
                                            0xae17533239e499a1ull, 0xecb8ad4703b360a1ull};
    for (std::uint64_t expected : raw) EXPECT_EQ(Random::next(), expected);

    // Seeding again cuts the integers off from the raw draws above, so each block of expected
    // values stands on its own.
    Random::seed(7);
    std::vector<int> ints;
    for (int i = 0; i < 10; ++i) ints.push_back(Random::range(0, 7));
    EXPECT_EQ(ints, (std::vector<int>{0, 6, 1, 1, 6, 5, 1, 2, 3, 5}));

    Random::seed(7);
    const std::vector<float> floats = {80.2305908f, -88.4995117f, 135.851013f, 192.439117f};
    // Exact comparison is meant: nine significant digits are enough to name one float.
    for (float expected : floats) EXPECT_EQ(Random::range(-200.0f, 200.0f), expected);
}

TEST(RandomTest, ReseedingRepeatsAndSeedsDiffer) {
    auto draw = [](std::uint64_t seed) {
        Random::seed(seed);
        std::vector<std::uint64_t> v;
        for (int i = 0; i < 8; ++i) v.push_back(Random::next());
        return v;
    };
    EXPECT_EQ(draw(0), draw(0));
    EXPECT_NE(draw(0), draw(1));
    for (std::uint64_t x : draw(0)) EXPECT_NE(x, 0u);  // seed 0 is a working seed
}

TEST(RandomTest, RangesStayInBounds) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    struct IntCase {
        int lo, hi, expectLo, expectHi;  // results must lie in [expectLo, expectHi]
    };
    // The upper bound is exclusive, so {0, 7} gives 0 to 6. An empty or reversed range gives its
    // first bound: {5, 3} yields 5. From kMin to kMax the width does not fit in an int.
    const std::vector<IntCase> ints = {
        {0, 1, 0, 0},
        {5, 5, 5, 5},
        {5, 3, 5, 5},
        {-3, 3, -3, 2},
        {0, 7, 0, 6},
        {kMin, kMax, kMin, kMax - 1},
        {kMax, kMin, kMax, kMax},
        {kMax - 1, kMax, kMax - 1, kMax - 1},
    };
    Random::seed(3);
    for (const auto& c : ints) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        for (int i = 0; i < 2000; ++i) {
            int v = Random::range(c.lo, c.hi);
            ASSERT_GE(v, c.expectLo);
            ASSERT_LE(v, c.expectHi);
        }
    }
    struct FloatCase {
        float lo, hi, expectLo, expectHi;
    };
    constexpr float kBig = std::numeric_limits<float>::max();
    // Here both ends are allowed, and a reversed range again gives the first bound. For -kBig to
    // kBig the difference overflows a float to infinity, hence the check for finite results.
    const std::vector<FloatCase> floats = {
        {0, 1, 0, 1},
        {1, 1, 1, 1},
        {2, 1, 2, 2},
        {-200, 200, -200, 200},
        {-kBig, kBig, -kBig, kBig},
        {1e-30f, 2e-30f, 1e-30f, 2e-30f},
    };
    for (const auto& c : floats) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        for (int i = 0; i < 2000; ++i) {
            float v = Random::range(c.lo, c.hi);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, c.expectLo);
            ASSERT_LE(v, c.expectHi);
        }
    }
    // Comparisons with NaN are false, so this bound needs handling of its own; the result is the
    // first bound.
    EXPECT_EQ(Random::range(4.0f, std::nanf("")), 4.0f);
    for (int i = 0; i < 2000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(Random::below(0), 0u);
    EXPECT_EQ(Random::below(1), 0u);
}

TEST(RandomTest, IntegerRangeIsUniform) {
    Random::seed(11);
    constexpr int kDraws = 70000;
    std::vector<int> counts(7);
    for (int i = 0; i < kDraws; ++i) ++counts[Random::range(0, 7)];
    // The expected count is 10000 and the margin 500, over five standard deviations (about 93).
    for (int c : counts) EXPECT_NEAR(c, kDraws / 7, kDraws / 7 / 20);  // within 5%

    // A bound just above 2^63 is where a plain modulo would favour the low half.
    const std::uint64_t bound = (1ull << 63) + (1ull << 62);
    // The bound is 3 * 2^62. A plain modulo would hit the lowest 2^62 values twice as often and
    // put 62.5% of the draws in the low half, about 12500 instead of 10000.
    int low = 0;
    for (int i = 0; i < 20000; ++i) low += Random::below(bound) < bound / 2;
    EXPECT_NEAR(low, 10000, 400);
}

TEST(RandomTest, FloatValueIsUniform) {
    Random::seed(5);
    std::vector<int> buckets(10);
    // value() may return exactly 1, which would give index 10; min() puts it in the last bucket.
    for (int i = 0; i < 50000; ++i) ++buckets[std::min(9, static_cast<int>(Random::value() * 10))];
    for (int b : buckets) EXPECT_NEAR(b, 5000, 250);
}

}  // namespace
}  // namespace zs

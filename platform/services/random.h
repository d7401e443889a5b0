#pragma once

#include <cstdint>

namespace zs {

// The game's one source of random numbers. The same seed gives the same
// numbers on every platform and standard library: the generator
// (xoshiro256**, seeded through splitmix64) and the mapping to ranges are
// written out here. The start seed is fixed; the application seeds it from
// the clock for real play and the scenario runner with its own value.
class Random {
public:
    static void seed(std::uint64_t seed);
    // A seed that differs from run to run: the system's entropy source mixed
    // with the clock, for a game that was given no seed.
    static std::uint64_t freshSeed();

    // A whole number in [minInclusive, maxExclusive); minInclusive when the
    // range is empty (maxExclusive <= minInclusive).
    static int range(int minInclusive, int maxExclusive);
    // A float in [min, maxInclusive]; min when maxInclusive <= min.
    static float range(float min, float maxInclusive);
    // A float in [0, 1], both ends included.
    static float value();

    // The raw 64-bit output.
    static std::uint64_t next();
    // A whole number in [0, bound), without bias; 0 when bound is 0.
    static std::uint64_t below(std::uint64_t bound);

private:
    struct State {
        std::uint64_t s[4];
    };
    static State& state();
};

}  // namespace zs

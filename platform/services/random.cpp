#include "platform/services/random.h"

#include <chrono>
#include <random>

namespace zs {

namespace {

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t kStartSeed = 0x5a6f6f53776170ull;

}  // namespace

Random::State& Random::state() {
    static State st = [] {
        State s{};
        std::uint64_t x = kStartSeed;
        for (auto& w : s.s) w = splitmix64(x);
        return s;
    }();
    return st;
}

void Random::seed(std::uint64_t seed) {
    // splitmix64 never yields four zero words, which would stall the generator.
    for (auto& w : state().s) w = splitmix64(seed);
}

std::uint64_t Random::next() {
    std::uint64_t* s = state().s;
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

std::uint64_t Random::below(std::uint64_t bound) {
    if (bound == 0) return 0;
    // Reject the top partial block so every result is equally likely.
    const std::uint64_t limit = -bound % bound;  // 2^64 mod bound
    for (;;) {
        std::uint64_t r = next();
        if (r >= limit) return r % bound;
    }
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(below(span)));
}

float Random::value() {
    // 24 random bits map exactly onto float steps of 1 / (2^24 - 1), so both
    // 0 and 1 can come out.
    constexpr std::uint32_t kMax = (1u << 24) - 1;
    return static_cast<float>(next() >> 40) / static_cast<float>(kMax);
}

float Random::range(float min, float maxInclusive) {
    if (!(maxInclusive > min)) return min;
    // Weighted ends rather than min + span * t: the span can overflow, and
    // this gives exactly min at t = 0 and exactly max at t = 1. Products are
    // kept in separate statements so no compiler fuses them into one
    // multiply-add, which would round differently on some processors.
    const float t = value();
    const float low = min * (1.0f - t);
    const float high = maxInclusive * t;
    const float v = low + high;
    return v < min ? min : (v > maxInclusive ? maxInclusive : v);
}

std::uint64_t Random::freshSeed() {
    std::uint64_t entropy = 0;
    try {
        std::random_device device;
        entropy = (std::uint64_t(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source: the clock alone still gives each start its own deal.
    }
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::uint64_t seed = entropy ^ (std::uint64_t(now) * 0x9e3779b97f4a7c15ull);
    return seed == 0 ? 1 : seed;
}

}  // namespace zs

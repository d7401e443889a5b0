/*
 * Turns linear progress into eased progress with closed-form curves, holding no state between
 * calls. Input is clamped first, so each formula may assume t in [0, 1]; the bounce cases share
 * one helper, mirrored or halved as needed.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace zs {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas of equal curvature: each branch recentres t on its arc and lifts the low point.
// At t = 1 the last gives 0.015625 + 0.984375 = 1.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float evaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(t * kPi)) / 2;
        // Without the guard t = 0 would give 2^-10, about 0.001, instead of 0.
        case Ease::InExpo:
            return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InBack:
            // Negative while t is below kBack / (kBack + 1), about 0.63; t = 0.5 gives about
            // -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack: {
            constexpr float s = kBack * 1.525f;
            if (t < 0.5f) {
                float u = 2 * t;
                return u * u * ((s + 1) * u - s) / 2;
            }
            // u runs from -1 to 0, so this half starts at 0.5, where the first ends.
            float u = 2 * t - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
        case Ease::OutElastic: {
            // The formula gives about 1.0005 at t = 1, so the ends are returned exactly.
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        }
    }
    // Reached only by a value matching no case, which eases linearly.
    return t;
}

}  // namespace zs

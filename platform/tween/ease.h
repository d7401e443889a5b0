#pragma once

namespace zs {

// Easing curves: each maps a linear progress t in [0, 1] to an eased progress
// that starts at 0 and ends at 1 (Back and Elastic overshoot in between).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    OutElastic,
};

// The eased progress for t (clamped to [0, 1]).
float evaluateEase(Ease ease, float t);

}  // namespace zs

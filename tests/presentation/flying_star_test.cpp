#include <gtest/gtest.h>

#include "presentation/flying_star.h"

namespace zs::test {

// Each axis moves at its speed, snaps within 0.15 and then stops following.
TEST(FlyingStar, AnAxisMovesSnapsAndStops) {
    struct Case {
        float current, target, speed;
        float expected, targetAfter;
    };
    const float dt = 0.1f;
    for (Case c : {Case{0, 2, 6, 0.6f, 2}, Case{2, 0, 8, 1.2f, 0}, Case{1.9f, 2, 6, 2, -1},
                   Case{2.1f, 2, 8, 2, -1}, Case{0.5f, -1, 6, 0.5f, -1}, Case{2, 2, 6, 2, 2}}) {
        SCOPED_TRACE(c.current);
        float target = c.target;
        EXPECT_FLOAT_EQ(FlyingStar::step(c.current, target, c.speed, dt), c.expected);
        EXPECT_FLOAT_EQ(target, c.targetAfter);
    }
}

}  // namespace zs::test

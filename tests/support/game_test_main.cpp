/*
 * Runs the GoogleTest tests after registerGame(), so they can rely on it.
 */
#include <gtest/gtest.h>

#include "scenes/game_registration.h"

int main(int argc, char** argv) {
    zs::registerGame();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

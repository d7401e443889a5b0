/*
 * Runs the GoogleTest tests with only registerEngineSystems() called beforehand.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine_systems.h"

int main(int argc, char** argv) {
    zs::registerEngineSystems();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

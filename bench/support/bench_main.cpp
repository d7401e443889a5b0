/*
 * Registers the game before the benchmarks run, and exits with 1 when an argument is not
 * recognized.
 */
#include <benchmark/benchmark.h>

#include "scenes/game_registration.h"

int main(int argc, char** argv) {
    zs::registerGame();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-format.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DZOOSWAP_SANITIZE=ON >/dev/null
cmake --build build/test -j "$(nproc)"
# A few seconds of every fuzz target (tests/fuzz/), in its own clang build.
if command -v clang++ >/dev/null 2>&1; then ./scripts/fuzz.sh "${ZOOSWAP_FUZZ_SECONDS:-5}"; fi
cd build/test
ctest --output-on-failure -j "$(nproc)" "$@"

#!/usr/bin/env bash
# Builds the game in Release and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target zooswap -j "$(nproc)"
exec ./build/release/app/zooswap "$@"

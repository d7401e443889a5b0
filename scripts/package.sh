#!/usr/bin/env bash
# Builds the Debian package of the game: a Release build in build/package,
# then CPack. Prints the path of the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DZOOSWAP_TESTS=OFF -DZOOSWAP_BENCH=OFF \
  >/dev/null
cmake --build build/package -j "$(nproc)"
(cd build/package && cpack -G DEB >/dev/null)
ls -1 "$PWD"/build/package/zooswap_*.deb

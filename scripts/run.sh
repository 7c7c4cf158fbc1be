#!/usr/bin/env bash
# Installs what is missing, builds Dustoria in Release and starts it (arguments pass through).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUSTORIA_BUILD_TESTS=OFF \
    -DDUSTORIA_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target dustoria
exec build/release/bin/dustoria "$@"

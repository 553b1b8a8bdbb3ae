#!/usr/bin/env bash
# Sets up, builds (Debug, sanitizers on) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${RUX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUX_SANITIZE=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

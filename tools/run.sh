#!/usr/bin/env bash
# Sets up, builds and starts the program with the sample project. Until the
# main program exists, it builds everything and registers the modules.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${RUX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUX_SANITIZE=ON
cmake --build "$build" -j "$(nproc)"
echo "Built into $build/bin; modules registered in $build/registry."

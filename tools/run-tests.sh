#!/usr/bin/env bash
# Sets up, builds (Debug, sanitizers on) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${RUX_BUILD_DIR:-build}
# Line tables only (-g1): sanitizer reports keep their files and lines, and the
# build takes about a third of the disk that full debug information needs.
# Warnings are errors, so new code adds none. Unity batches cut the compile
# time to about a quarter; the compiler cache (ccache) makes a second build of
# the same sources, in this folder or another clone's, mostly cache hits.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUX_SANITIZE=ON -DRUX_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DRUX_UNITY_BUILD=ON
cmake --build "$build" -j "$(nproc)"
# A source of a unity batch may use what a source before it includes; the
# sources that may do so compile on their own too, as a build without batches
# compiles them (a few minutes).
python3 tools/check-alone.py "$build" --jobs "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

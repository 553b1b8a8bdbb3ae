#!/usr/bin/env bash
# Sets up, builds and starts what the program has so far: the chart control,
# created by its ProgID from the chart library's module, on a small sample
# project. Only what it starts is built, optimised, in a folder of its own
# (build-run); the tests keep their own build (tools/run-tests.sh). Without a
# display the picture is saved instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${RUX_RUN_BUILD_DIR:-build-run}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUX_SANITIZE=OFF
cmake --build "$build" -j "$(nproc)" --target pane_preview
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/bin/pane_preview"
fi
"$build/bin/pane_preview" --save "$build/sample-project.png"
echo "No display: the sample project's chart is saved as $build/sample-project.png"

#!/usr/bin/env bash
# Sets up, builds and starts what the program has so far: the chart control,
# created by its ProgID from the chart library's module, on a small sample
# project. Without a display the picture is saved instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${RUX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUX_SANITIZE=ON
cmake --build "$build" -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/bin/pane_preview"
fi
"$build/bin/pane_preview" --save "$build/sample-project.png"
echo "No display: the sample project's chart is saved as $build/sample-project.png"

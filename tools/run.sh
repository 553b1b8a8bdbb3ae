#!/usr/bin/env bash
# Sets up, builds and starts the program on the sample project: RuxGantt
# registers itself and the modules beside it (chart library, spreadsheet,
# XML document adapter) into the build's registry, then opens the sample
# document. Without a display, pictures of the program are saved instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${RUX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUX_SANITIZE=ON
cmake --build "$build" -j "$(nproc)"
export RUX_REGISTRY_DIR="$PWD/$build/registry"
"$build/bin/RuxGantt" -RegServer
sample="$PWD/resources/Samples/Office move.rux3"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/bin/RuxGantt" "$sample"
fi
"$build/bin/ruxgantt_shots" --save-dir "$build/shots" "$sample"
echo "No display: pictures of the program on the sample project are saved in $build/shots"

#!/usr/bin/env bash
# Sets up, builds and starts the program on the sample project: RuxGantt
# registers itself and the modules beside it (chart library, spreadsheet,
# XML and map document adapters, the map program's stand-in, project view and sheet add-ins, expression
# evaluator) into the build's registry, then
# opens the sample document. Only what it runs is built, optimised, in a
# folder of its own (build-run); the tests keep their own build
# (tools/run-tests.sh). Without a display, pictures of the program are saved
# instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${RUX_RUN_BUILD_DIR:-build-run}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUX_SANITIZE=OFF
sample="$PWD/resources/Samples/Office move.rux3"
export RUX_REGISTRY_DIR="$PWD/$build/registry"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    cmake --build "$build" -j "$(nproc)" --target RuxGantt Taskscope ruxscript Folioset Snapshots Tallyup Mapferry Heirloom Planferry ruxproject_program RuxMm6Adapter ruxmindmap
    "$build/bin/RuxGantt" -RegServer
    exec "$build/bin/RuxGantt" "$sample"
fi
cmake --build "$build" -j "$(nproc)" --target ruxgantt_shots Taskscope ruxscript Folioset Snapshots Tallyup Mapferry Heirloom Planferry ruxproject_program RuxMm6Adapter ruxmindmap
tools/pictures-step.sh "$build" "$sample"
echo "No display: pictures of the program on the sample project are saved in $build/shots"

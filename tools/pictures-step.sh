#!/usr/bin/env bash
# pictures-step.sh <build folder> <document>: the set-up's step for a machine
# without a display. Registers the program of the build folder into that
# folder's registry and saves pictures of it on the document in
# <build folder>/shots, on the offscreen platform. tools/run.sh runs it, and so
# does the test of this step, with the same relative folder.
set -euo pipefail
build=$1
document=$2
export RUX_REGISTRY_DIR="$PWD/$build/registry"
export QT_QPA_PLATFORM=offscreen
"$build/bin/RuxGantt" -RegServer
"$build/bin/ruxgantt_shots" --save-dir "$build/shots" "$document"

#!/bin/bash
# Tries the project export as a user does, on a virtual screen and a bus of
# its own: RuxGantt opens the sample, File > Import/Export > Export to Project
# Program starts our project program (`ruxproject -Embedding`, through the
# automation bridge) and fills it; the program shows the project and saves it
# with File > Save As XML; the peer check then imports that file into Planner.
# Saves project-program.png (the program's window), project.xml (its file)
# and, when Planner is installed, planner.png in the picture folder.
#
#   tools/project-export-try.sh [build folder] [picture folder] [display]
#
# The build folder (default build-run) needs RuxGantt, its modules, Planferry
# and ruxproject built. Needs the Debian packages xvfb, openbox, xdotool,
# imagemagick and dbus-daemon. Registry and user folders are temporary; no
# desktop session's bus is touched. Not part of CI.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build-run}")
out=$(realpath -m "${2:-$build/shots}")
display=${3:-:58}
sample="$here/resources/Samples/Office move.rux3"
for tool in Xvfb openbox xdotool import dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 2; }
done
for program in RuxGantt ruxproject; do
    [ -x "$build/bin/$program" ] || { echo "$0: $build/bin/$program is not built" >&2; exit 2; }
done
mkdir -p "$out"

work=$(mktemp -d "${TMPDIR:-/tmp}/rux-project-try-XXXXXX")
started=()
cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export RUX_REGISTRY_DIR="$work/registry" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_STATE_HOME="$work/state" HOME="$work"
mkdir -p "$RUX_REGISTRY_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
unset QT_QPA_PLATFORM

Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
started+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done
openbox >/dev/null 2>&1 &
started+=($!)
coproc BUS { exec dbus-daemon --session --nofork --print-address=1; }
started+=("$BUS_PID")
read -r address <&"${BUS[0]}"
export DBUS_SESSION_BUS_ADDRESS="$address"

"$build/bin/RuxGantt" -RegServer
"$build/bin/ruxproject" --register

"$build/bin/RuxGantt" "$sample" >"$work/ruxgantt.log" 2>&1 &
started+=($!)
timeout 120 xdotool search --sync --onlyvisible --name "Office move.rux3" >/dev/null
sleep 3 # windows of the start may come and go; the main window stays
gantt=$(xdotool search --onlyvisible --name "Office move.rux3" | tail -1)
xdotool windowactivate --sync "$gantt"
sleep 1
# File > Import/Export > Export to Project Program: the fourth entry of the
# submenu that can be chosen (two disabled sheet entries are passed over).
xdotool key --delay 300 alt+f i Down Down Down
sleep 1
import -window root "$out/export-menu.png"
xdotool key Return

program=$(timeout 120 xdotool search --sync --onlyvisible --name "RuxProject" | head -1)
[ -n "$program" ] || { echo "$0: the project program did not show" >&2; exit 1; }
sleep 3
import -window "$program" "$out/project-program.png"
echo "picture: $out/project-program.png"

# File > Save As XML in the program, into the picture folder.
rm -f "$out/project.xml"
xdotool windowactivate --sync "$program"
xdotool key --delay 300 alt+f a
timeout 60 xdotool search --sync --onlyvisible --name "Save As XML" >/dev/null
sleep 1
xdotool key ctrl+a
xdotool type --delay 20 "$out/project.xml"
xdotool key Return
for _ in $(seq 50); do [ -s "$out/project.xml" ] && break; sleep 0.2; done
[ -s "$out/project.xml" ] || { echo "$0: the program saved no file" >&2; exit 1; }
echo "file: $out/project.xml"

if [ -f /usr/share/planner/stylesheets/msp2planner.xsl ] && command -v planner >/dev/null; then
    "$here/tools/project-peer-check.sh" "$out/project.xml" --picture "$out/planner.png"
else
    echo "Planner is not installed: the peer check is left out"
fi

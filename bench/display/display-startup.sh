#!/usr/bin/env bash
# display-startup.sh BIN_DIR DOCUMENT N [RUNS] [DISPLAY_NUMBER]: display_bench on an X server of its own (Xvfb,
# display :99 unless given) with a window manager (openbox) and a session bus, the program in BIN_DIR registered
# as tools/run.sh registers it, for a user with folders of the run's own. Prints display_bench's figures.
# RUX_BENCH_PROGRAM, when set, names what is started instead of the program, such as a script that starts it
# under a profiler.
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: display-startup.sh BIN_DIR DOCUMENT N [RUNS] [DISPLAY_NUMBER]" >&2
    exit 2
fi
bin=$(cd "$1" && pwd)
document=$(realpath "$2")
count=$3
runs=${4:-5}
number=${5:-99}
for tool in Xvfb openbox xdotool xprop dbus-run-session; do
    if ! command -v "$tool" >/dev/null; then
        echo "display-startup.sh: $tool is missing (Debian: xvfb openbox xdotool x11-utils dbus-daemon)" >&2
        exit 2
    fi
done
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" RUX_REGISTRY_DIR="$work/registry"
unset QT_QPA_PLATFORM
# A font cache of the run's own, filled before the runs, as a user's is: the shared one may be rebuilt meanwhile by
# other programs, and a run would pay for that.
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$work/fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
</fontconfig>
CONF
export FONTCONFIG_FILE="$work/fonts.conf"
if command -v fc-cache >/dev/null; then fc-cache >/dev/null 2>&1 || true; fi

Xvfb ":$number" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$number"
for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

"$bin/RuxGantt" -RegServer
dbus-run-session -- "$bin/display_bench" "${RUX_BENCH_PROGRAM:-$bin/RuxGantt}" "$document" "$count" "$runs" \
    2> >(grep -v 'Failed to set fd limit' >&2)

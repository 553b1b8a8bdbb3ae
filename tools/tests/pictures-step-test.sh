#!/usr/bin/env bash
# pictures-step-test.sh <folder of the built programs> <source folder>: runs
# tools/pictures-step.sh as tools/run.sh does on a machine without a display,
# from a relative build folder, against the programs already built, and checks
# that it succeeds, that the pictures and the file its Save As writes are where
# they belong, and that the offscreen platform's notices do not fill its output.
set -euo pipefail
programs=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build-run"
ln -s "$programs" "$work/build-run/bin"
cd "$work"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY bash "$source/tools/pictures-step.sh" build-run \
    "$source/resources/Samples/Office move.rux3" > output.txt 2>&1 || status=$?
failures=0
fail() {
    echo "FAILED: $1"
    failures=$((failures + 1))
}
[ "$status" = 0 ] || fail "the step ended with status $status"
for file in main-window.png help-browser.png saveas-xml-dialog.png "saved/Office move.xml"; do
    [ -s "build-run/shots/$file" ] || fail "build-run/shots/$file was not written"
done
notices=$(grep -c "This plugin does not support" output.txt || true)
[ "$notices" = 0 ] || fail "$notices notices of the offscreen platform in the output"
if [ "$failures" != 0 ]; then
    echo "output of the step:"
    cat output.txt
    exit 1
fi
echo "the pictures step succeeded from a relative folder without a display"

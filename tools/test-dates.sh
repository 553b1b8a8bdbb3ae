#!/usr/bin/env bash
# Runs the whole test suite of a build under a faked wall clock (libfaketime,
# Debian package faketime), one run a date, and prints a line a date: no test
# may depend on the day or the hour it runs. The runs start a few minutes
# before midnight or a daylight-saving change, so the change falls inside them.
# Not run by CI. usage: tools/test-dates.sh [build folder] ["YYYY-MM-DD hh:mm:ss[ zone]" ...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
library=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
if [[ ! -e $library ]]; then
    echo "test-dates: $library is missing (apt-get install faketime)" >&2
    exit 2
fi
dates=("$@")
if [[ ${#dates[@]} -eq 0 ]]; then
    dates=("2026-12-16 11:00:00"             # a Wednesday, the week a test failed
           "2026-12-19 23:57:00"             # a Saturday into Sunday
           "2026-12-31 23:57:00"             # New Year's Eve into New Year
           "2027-01-01 09:00:00"             # New Year's Day
           "2028-02-29 23:57:00"             # 29 February into 1 March
           "2027-03-28 01:57:00 Europe/Berlin" # summer time begins at 02:00
           "2027-10-31 02:57:00 Europe/Berlin") # the hour 02:00-03:00 repeats
fi
jobs=${RUX_TEST_JOBS:-4}
status=0
for entry in "${dates[@]}"; do
    read -r day time zone <<<"$entry"
    log=$build/Testing/dates-$day.log
    mkdir -p "$build/Testing"
    # Timed waits follow the monotonic clock, and files keep their real times:
    # faked ones make the font library rebuild its caches in every process,
    # which the runs get a folder of their own for. A sanitizer build accepts
    # a library loaded before its runtime.
    cache=$build/Testing/dates-cache
    mkdir -p "$cache"
    if TZ=${zone:-${TZ:-UTC}} FAKETIME="@$day $time" DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 LD_PRELOAD=$library \
        XDG_CACHE_HOME=$(realpath "$cache") ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
        ctest --test-dir "$build" -j "$jobs" --output-on-failure >"$log" 2>&1; then
        result=passed
    else
        result=FAILED
        status=1
    fi
    summary=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -1 || true)
    failed=$(sed -n '/The following tests FAILED/,$p' "$log" | grep -E '^\s+[0-9]+ - ' | sed 's/^ *[0-9]* - //' |
        tr '\n' ';' || true)
    echo "$day $time ${zone:-${TZ:-UTC}}: $result: ${summary:-no summary, see $log}${failed:+ failed: $failed}"
done
exit $status

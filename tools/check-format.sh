#!/usr/bin/env bash
# Fails, listing them, when tracked C++ files are not as clang-format (with the
# tree's .clang-format) would write them. Format one with: clang-format -i <file>
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is missing; tools/install-deps.sh installs it" >&2
    exit 2
fi

# Batches run side by side, each writing its findings to a file of its own.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
status=0
git ls-files -z -- '*.cpp' '*.h' '*.inc' |
    xargs -0 -r -n 50 -P "$(nproc)" sh -c \
        'clang-format --style=file --dry-run --Werror "$@" 2>"$(mktemp -p "$0")"' "$reports" || status=$?
unformatted=$(cat "$reports"/* | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)

if [ -n "$unformatted" ]; then
    echo "check-format: $(wc -l <<<"$unformatted") file(s) differ from what clang-format makes of them:"
    sed 's/^/  /' <<<"$unformatted"
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "check-format: clang-format failed:" >&2
    cat "$reports"/* >&2
    exit 1
fi
echo "check-format: every tracked C++ file is formatted"

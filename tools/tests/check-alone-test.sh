#!/usr/bin/env bash
# tools/check-alone.py on a small build folder of its own: a unity batch whose
# second source calls a function only the first source's header declares, and
# a class only a header of the first source's header defines; the check names
# the second source, and passes once that source includes what it uses.
set -euo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/check-alone.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p src build/unity
printf '#pragma once\nstruct Shape {\n    int sides = 4;\n};\n' > src/shape.h
printf '#pragma once\n#include "shape.h"\nint Helper();\n' > src/helper.h
printf '#include "helper.h"\nint Helper() { return 1; }\n' > src/first.cpp
printf 'int Second() { Shape shape; return Helper() + shape.sides; }\n' > src/second.cpp
printf '#include "../../src/first.cpp"\n#include "../../src/second.cpp"\n' > build/unity/batch_0.cpp
cat > build/compile_commands.json <<JSON
[{"directory": "$work/build", "file": "$work/build/unity/batch_0.cpp",
  "command": "c++ -I$work/src -fsanitize=address -g1 -o unity/batch_0.o -c $work/build/unity/batch_0.cpp"}]
JSON
failures=0
fail() {
    echo "FAILED: $1"
    failures=$((failures + 1))
}
status=0
python3 "$script" build --jobs 1 > output.txt 2>&1 || status=$?
[ "$status" = 1 ] || fail "the check ended with status $status, not 1"
grep -q "src/second.cpp does not compile on its own" output.txt || fail "second.cpp was not named"
grep -q "first.cpp does not" output.txt && fail "first.cpp was named"
grep -q "1 sources chosen" output.txt || fail "not exactly one source chosen"
[ "$failures" = 0 ] || cat output.txt

printf '#include "helper.h"\n' | cat - src/second.cpp > src/fixed.cpp && mv src/fixed.cpp src/second.cpp
status=0
python3 "$script" build --jobs 1 > output.txt 2>&1 || status=$?
[ "$status" = 0 ] || { fail "with the include the check ended with status $status"; cat output.txt; }
grep -q "0 sources chosen" output.txt || fail "a source that includes what it uses was chosen"
if [ "$failures" != 0 ]; then
    exit 1
fi
echo "check-alone test passed"

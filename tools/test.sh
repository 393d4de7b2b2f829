#!/usr/bin/env bash
# Installs what is missing, builds Quilvern and its tests, and runs every test under Wine.
# Ends with what each step cost: the build, the tests, and each test program slowest first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
"$root/tools/setup.sh"
started=$SECONDS
# The template of the test programs' prefixes is made once, before ctest copies it for each
# program; Wine makes it while the build runs, as it mostly waits.
"$root/cmake/wine-run.sh" "$build/wineprefix-template" --prepare &
prefix_made=$!
# Every header is checked: a clean clone of main has nothing that differs from main, so the
# checks of only what changed would check nothing there (QV_HEADER_CHECK=CHANGED checks what
# differs from main and what includes it, for a quicker run on a branch).
QV_BUILD_DIR=$build "$root/tools/build.sh" -DQV_HEADER_CHECK="${QV_HEADER_CHECK:-ALL}" ||
    { wait $prefix_made || true; exit 1; }
built=$SECONDS
wait $prefix_made
status=0
# Every test program runs once, in a Wine prefix of its own (tests/test-prefixes.sh): a test
# that fails fails the run.
ctest --test-dir "$build" --output-on-failure --parallel "${QV_JOBS:-$(nproc)}" |
    tee "$build/ctest.log" ||
    status=$?
tested=$SECONDS

echo
echo "Time per test program, slowest first:"
sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/p' "$build/ctest.log" |
    sort -rn | awk '{ printf "  %7.1f s  %s\n", $1, $2 }'
echo "build: $((built - started)) s, tests: $((tested - built)) s, together: $((tested - started)) s"
exit $status

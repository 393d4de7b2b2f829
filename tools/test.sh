#!/usr/bin/env bash
# Installs what is missing, builds Quilvern and its tests, and runs every test under Wine.
# Ends with what each step cost: the build, the tests, and each test program slowest first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
"$root/tools/setup.sh"
started=$SECONDS
# The test prefix is made once, before ctest starts several programs at a time; Wine makes it
# while the build runs, as it mostly waits.
"$root/cmake/wine-run.sh" "$build/wineprefix" cmd /c exit 0 &
prefix_made=$!
QV_BUILD_DIR=$build "$root/tools/build.sh" || { wait $prefix_made || true; exit 1; }
built=$SECONDS
wait $prefix_made
# The first Wine program of a run starts the prefix's desktop and services, which keep that
# program's output open while they live: a small keeper with its output going nowhere is that
# first program, and holds them for the whole run.
ready="$build/desktop-keeper.ready"
rm -f "$ready"
"$root/cmake/wine-run.sh" "$build/wineprefix" "$build/tests/qv_desktop_keeper.exe" "Z:${ready//\//\\}" \
    </dev/null >/dev/null 2>&1 &
keeper=$!
trap 'kill $keeper 2>/dev/null || true' EXIT
for _ in $(seq 120); do [ -f "$ready" ] && break; sleep 0.5; done
status=0
# The test programs share one Wine desktop, where a window of one can take the activation from
# another's at any moment; a program that fails is run once more before the run counts as
# failed (its first failure stays in the log above the second run).
ctest --test-dir "$build" --output-on-failure --repeat until-pass:2 --parallel "${QV_JOBS:-$(nproc)}" |
    tee "$build/ctest.log" ||
    status=$?
tested=$SECONDS

echo
echo "Time per test program, slowest first:"
sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/p' "$build/ctest.log" |
    sort -rn | awk '{ printf "  %7.1f s  %s\n", $1, $2 }'
echo "build: $((built - started)) s, tests: $((tested - built)) s, together: $((tested - started)) s"
exit $status

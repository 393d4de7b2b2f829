#!/usr/bin/env bash
# Installs what is missing, builds Quilvern and its tests, and runs every test under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
"$root/tools/setup.sh"
QV_BUILD_DIR=$build "$root/tools/build.sh"
# Make the test prefix once, before ctest starts several programs at a time.
"$root/cmake/wine-run.sh" "$build/wineprefix" cmd /c exit 0
ctest --test-dir "$build" --output-on-failure --parallel "${QV_JOBS:-$(nproc)}"

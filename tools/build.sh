#!/usr/bin/env bash
# Configures and builds Quilvern into build/ (or $QV_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" --parallel "${QV_JOBS:-$(nproc)}" ${QV_TARGET:+--target "$QV_TARGET"}

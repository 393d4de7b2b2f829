#!/usr/bin/env bash
# Configures and builds Quilvern into build/ (or $QV_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
# Where ccache is installed it is used, with paths taken relative to the checkout so that
# several checkouts of the project share one cache; without it the build runs as usual.
launcher=()
# Files built with a precompiled header are cached too once the header's time stamps and
# macros are allowed for (the header itself is cached like any other output).
if [ "${QV_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" --parallel "${QV_JOBS:-$(nproc)}" ${QV_TARGET:+--target "$QV_TARGET"}

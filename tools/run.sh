#!/usr/bin/env bash
# Installs what is missing, builds Quilvern and starts it under Wine. With no X display it
# runs under Xvfb for a few seconds and saves a screenshot to build/screenshot.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
"$root/tools/setup.sh"
QV_BUILD_DIR=$build QV_TARGET=quilvern "$root/tools/build.sh"
exe="$build/app/quilvern.exe"
if [ -n "${DISPLAY:-}" ]; then
    exec "$root/cmake/wine-run.sh" "$build/wineprefix-desktop" --desktop "$exe" "$@"
fi
# A display of our own; its prefix is made on it and used only with Xvfb displays.
display=:${QV_XVFB_DISPLAY:-77}
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display
prefix="$build/wineprefix-xvfb"
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
[ -f "$prefix/.quilvern-ready" ] || rm -rf "$prefix"
# Make the prefix first: its first start takes longer than the screenshot delay.
"$root/cmake/wine-run.sh" "$prefix" --desktop cmd /c exit 0 || true
"$root/cmake/wine-run.sh" "$prefix" --virtual-desktop "$exe" "$@" &
app=$!
sleep "${QV_SCREENSHOT_DELAY:-8}"
import -window root "$build/screenshot.png"
echo "Screenshot saved to $build/screenshot.png"
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
wait $app 2>/dev/null || true

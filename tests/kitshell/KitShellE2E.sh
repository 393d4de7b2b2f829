#!/usr/bin/env bash
# The toolkit's test shell end to end: it runs as its own process on a virtual X display,
# xdotool types and clicks, and the probe reads the shell's windows back.
#   KitShellE2E.sh <kitshell.exe> <kitprobe.exe> <wine prefix> <wine-run.sh> [screenshot.png]
# Checks: Alt+F, arrows and Esc leave the focus in the view; F10 selects the menu bar;
# Ctrl+S reaches the document's save; a toolbar and a button hidden through the bar area's
# menu stay hidden after a restart. Leaves a screenshot with a menu open.
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
shell_exe=$1 probe_exe=$2 prefix=$3 wine_run=$4
shot=${5:-$(dirname "$shell_exe")/kitshell-e2e.png}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null || exit 77

work=$(mktemp -d)
xvfb_pid=
shell_pid=
cleanup() {
    [ -n "$shell_pid" ] && kill "$shell_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the pipe.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")

winpath() { echo "Z:${1//\//\\}"; }
state=$(winpath "$work/CommandBars")
log="$work/events.log"
printf 'first line\r\nsecond line\r\n' >"$work/doc.txt"

failures=0
check() { # check <what> <expected> <actual>
    if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAILED: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
probe() { "$wine_run" "$prefix" --desktop "$probe_exe" "$@" 2>/dev/null | tr -d '\r' | tail -n1; }
logged() { grep -c -- "$1" "$log" 2>/dev/null || true; }
# The answer of a reader once it gives the expected one (a busy machine may need a moment),
# else its last answer after about ten seconds.
settle() { # settle <expected> <command...>
    local expected=$1 answer=
    shift
    for _ in $(seq 20); do
        answer=$("$@")
        [ "$answer" = "$expected" ] && break
        sleep 0.5
    done
    echo "$answer"
}
expect() { # expect <what> <expected> <command...>
    local what=$1 expected=$2
    shift 2
    check "$what" "$expected" "$(settle "$expected" "$@")"
}

start_shell() {
    : >"$log"
    "$wine_run" "$prefix" --desktop "$shell_exe" /state "$state" /log "$(winpath "$log")" "$(winpath "$work/doc.txt")" \
        >/dev/null 2>&1 &
    shell_pid=$!
    for _ in $(seq 600); do [ "$(logged '^ready')" -gt 0 ] && break; sleep 0.2; done
    window=$(xdotool search --sync --name "^Kit Shell" 2>/dev/null | head -n1)
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 1
}
stop_shell() {
    probe close >/dev/null
    for _ in $(seq 100); do kill -0 "$shell_pid" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$shell_pid" 2>/dev/null; then
        echo "FAILED: the shell did not close"
        failures=$((failures + 1))
        kill "$shell_pid" 2>/dev/null
    fi
    shell_pid=
}
keys() { xdotool key --delay 150 "$@"; sleep 0.8; }

start_shell
expect "the shell started" 1 logged '^ready'
expect "focus in the view at start" view probe focus

# Alt+F opens File, arrows move, Esc closes the popup and then the menu bar.
keys alt+f
expect "Alt+F opens a menu" open probe menu
keys Down Down Right Left
keys Escape Escape
expect "Esc closes the menus" closed probe menu
expect "focus back in the view after Esc" view probe focus

# F10 selects the menu bar; Down opens its first menu.
keys F10 Down
expect "F10 then Down opens a menu" open probe menu
keys Escape Escape
expect "focus in the view after F10 and Esc" view probe focus

keys ctrl+s
expect "Ctrl+S reaches the document's save" 1 logged '^doc:save'

# The picture: both toolbar rows, the Format menu open by keyboard (icons, mnemonics,
# shortcuts) and the highlighted item's description in the status bar.
keys alt+o Down
import -window root "$shot"
keys Escape Escape

# The bar area's menu: right-click the Standard toolbar, untick Search (the second entry).
read -r left top right bottom <<<"$(probe rect Standard)"
[ -n "${bottom:-}" ] || { echo "FAILED: no Standard toolbar"; exit 1; }
xdotool mousemove $((right - 6)) $(((top + bottom) / 2)) click 3
sleep 1
keys Down Down Return
expect "Search hidden through the menu" hidden probe bar Search
# Add or Remove Buttons of the Standard toolbar: hide Cut (the fourth button).
xdotool mousemove $((right - 6)) $(((top + bottom) / 2)) click 3
sleep 1
keys Down Down Down Down Down Right Down Down Down Return
expect "Cut hidden through Add or Remove Buttons" hidden probe button Standard 31203
stop_shell

start_shell
expect "Search still hidden after a restart" hidden probe bar Search
expect "Cut still hidden after a restart" hidden probe button Standard 31203
expect "Format still shown after a restart" shown probe bar Format
stop_shell

# The prefix's server must end with this display, before the display goes.
WINEPREFIX=$(realpath -m "$prefix") timeout 60 wineserver -w 2>/dev/null
echo "screenshot: $shot"
[ "$failures" -eq 0 ]

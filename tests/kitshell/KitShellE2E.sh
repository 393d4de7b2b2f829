#!/usr/bin/env bash
# The toolkit's test shell end to end: it runs as its own process on a virtual X display,
# xdotool types and clicks, and the probe reads the shell's windows back.
#   KitShellE2E.sh <kitshell.exe> <kitprobe.exe> <wine prefix> <wine-run.sh> [screenshot.png]
# Checks: Alt+F, arrows and Esc leave the focus in the view; F10 selects the menu bar;
# Ctrl+S reaches the document's save; a toolbar and a button hidden through the bar area's
# menu stay hidden after a restart; in the showcase, a progress window run from the "Progress"
# window stops when its Cancel is clicked. Leaves a screenshot with a menu open and one of the
# progress run (kitshell-progress.png).
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
shell_exe=$1 probe_exe=$2 prefix=$3 wine_run=$4
shot=${5:-$(dirname "$shell_exe")/kitshell-e2e.png}
progress_shot=$(dirname "$shot")/kitshell-progress.png
source "$(dirname "$0")/E2ECommon.sh"
printf 'first line\r\nsecond line\r\n' >"$work/doc.txt"

keys() { xdotool key --delay 150 "$@"; sleep 0.8; }

start_shell "$work/doc.txt"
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
expect "the bar area's menu opens" open probe menu
keys Down Down Return
expect "Search hidden through the menu" hidden probe bar Search
# Add or Remove Buttons of the Standard toolbar (after the five toolbars of the menu): hide Cut
# (the fourth button).
xdotool mousemove $((right - 6)) $(((top + bottom) / 2)) click 3
expect "the bar area's menu opens again" open probe menu
keys Down Down Down Down Down Down Right Down Down Down Return
expect "Cut hidden through Add or Remove Buttons" hidden probe button Standard 31203
stop_shell

start_shell "$work/doc.txt"
expect "Search still hidden after a restart" hidden probe bar Search
expect "Cut still hidden after a restart" hidden probe button Standard 31203
expect "Format still shown after a restart" shown probe bar Format
stop_shell

# The showcase: its "Progress" window runs a progress window that Cancel stops.
click_middle() { # click_middle <left> <top> <right> <bottom>
    xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) click 1
}
shell_options=/showcase
start_shell "$work/doc.txt"
expect "the showcase's Progress window shows" shown probe window Progress
read -r left top right bottom <<<"$(probe control Progress 31336)"
[ -n "${bottom:-}" ] || { echo "FAILED: no Run Progress Window button"; exit 1; }
# A first click may only close the date dialog's open list.
for _ in 1 2 3; do
    click_middle "$left" "$top" "$right" "$bottom"
    sleep 1
    [ "$(logged '^progress:started')" -gt 0 ] && break
done
expect "the run starts" 1 logged '^progress:started'
expect "the progress window shows" shown probe window "Copying Files"
sleep 2
import -window root "$progress_shot"
read -r left top right bottom <<<"$(probe control "Copying Files" 10)"
[ -n "${bottom:-}" ] || { echo "FAILED: no Cancel button"; exit 1; }
click_middle "$left" "$top" "$right" "$bottom"
expect "Cancel stops the run" 1 logged '^progress:cancelled'
expect "the progress window goes" absent probe window "Copying Files"
stop_shell

echo "screenshots: $shot $progress_shot"
end_e2e

#!/usr/bin/env bash
# The test shell's tabs and docking panes end to end: the shell runs as its own process on a
# virtual X display, xdotool drags and types, the shell writes its panes' places to its log.
#   KitPanesE2E.sh <kitshell.exe> <kitprobe.exe> <wine prefix> <wine-run.sh> [screenshot folder]
# Checks: a tab dragged out of its strip offers the tab groups (a vertical group is made);
# the Files group dragged by its caption to the right edge docks there; a double click on
# the Output group's caption floats it; Ctrl+S with the focus in the floating pane saves the
# active document; after a restart Files is still at the right and Output floats where it
# was. Leaves two screenshots: the tabs in two groups with the panes around them, and the
# colour drop-down open. Exit 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
shell_exe=$1 probe_exe=$2 prefix=$3 wine_run=$4
shots=${5:-$(dirname "$shell_exe")}
source "$(dirname "$0")/E2ECommon.sh"
for name in alpha beta gamma; do printf '%s first line\r\n%s second line\r\n' $name $name >"$work/$name.txt"; done

# The shell writes every pane's state and its group's screen rectangle to the log:
#   dump:pane <id> <docked|floating|hidden|closed> <selected> <left> <top> <right> <bottom>
dump() {
    local before
    before=$(logged '^dump:client')
    probe command 31326 >/dev/null
    for _ in $(seq $((15 * patience))); do [ "$(logged '^dump:client')" -gt "$before" ] && break; sleep 0.2; done
}
pane() { grep "^dump:pane $1 " "$log" | tail -n1 | tr -d '\r' | cut -d' ' -f3-; } # state selected l t r b
# The answer of a reader after a fresh dump, for settle and expect: what the shell shows now.
dumped() { dump; "$@"; }
pane_state() { pane "$1" | cut -d' ' -f1; }
area() { grep "^dump:$1 " "$log" | tail -n1 | tr -d '\r' | cut -d' ' -f2-; }    # l t r b

# A drag with the left button, in steps, as a hand makes it.
drag() { # drag <x0> <y0> <x1> <y1>
    xdotool mousemove "$1" "$2" mousedown 1
    sleep 0.3
    for step in 1 2 3 4 5 6; do
        xdotool mousemove $(($1 + ($3 - $1) * step / 6)) $(($2 + ($4 - $2) * step / 6))
        sleep 0.15
    done
    sleep 0.3
    xdotool mouseup 1
    sleep 1
}

# The shell's own arrangement: nothing kept from an earlier run in this prefix.
"$wine_run" "$prefix" --desktop reg delete 'HKCU\Software\Brasmoor' /f >/dev/null 2>&1
start_shell "$work/alpha.txt" "$work/beta.txt" "$work/gamma.txt"
check "the shell started" 1 "$(logged '^ready')"
dump
read -r cl ct cr cb <<<"$(area client)"
[ -n "${cb:-}" ] || { echo "FAILED: no pane dump"; exit 1; }

# The last tab (gamma) dragged down into its document: the tab groups' menu; its second item
# makes a vertical group.
tab() { grep "^dump:tab $1 $2 " "$log" | tail -n1 | tr -d '\r' | cut -d' ' -f4-7; }
read -r tl tt tr tb <<<"$(tab 0 2)"
[ -n "${tb:-}" ] || { echo "FAILED: no third tab"; exit 1; }
drag $(((tl + tr) / 2)) $(((tt + tb) / 2)) $(((tl + tr) / 2)) $((tb + 150))
expect "the tab groups' menu opens" open probe menu
xdotool key --delay 200 Down Down Return
second_group() { grep -c '^dump:tab 1 0 ' "$log" | sed 's/^[1-9][0-9]*$/1/'; }
expect "a second tab group" 1 dumped second_group
import -window root "$shots/kitshell-panes.png"

# Files: its group's caption to the right edge of the docking area. A busy machine may still
# be laying the frame out after the new tab group: the drag starts from places that two dumps
# in a row agree on, and a drag that missed the caption (the log shows where things were) is
# made once more.
settled_dump() {
    local previous= now=
    for _ in $(seq 10); do
        dump
        now="$(pane 31310) $(area dock) $(area client)"
        [ "$now" = "$previous" ] && return
        previous=$now
        sleep 0.5
    done
}
settled_dump
read -r state selected fl ft fr fb <<<"$(pane 31310)"
check "Files starts docked" docked "$state"
for attempt in 1 2; do
    settled_dump
    read -r state selected fl ft fr fb <<<"$(pane 31310)"
    read -r dl dt dr db <<<"$(area dock)"
    drag $((fl + 40)) $((ft + 8)) $((dr - 4)) $(((dt + db) / 2))
    settled_dump
    read -r state selected fl ft fr fb <<<"$(pane 31310)"
    read -r cl ct cr cb <<<"$(area client)"
    [ "$state" = docked ] && [ "$fl" -ge "$cr" ] && break
    echo "note: drag $attempt left Files at '$state $fl $ft $fr $fb', documents '$cl $ct $cr $cb', dock '$dl $dt $dr $db'"
done
check "Files docked after the drag" docked "$state"
check "Files at the right of the documents" 1 "$([ "$fl" -ge "$cr" ] && echo 1 || echo 0)"

# Output: a double click on its caption floats it.
read -r state selected ol ot or ob <<<"$(pane 31312)"
xdotool mousemove $((ol + 60)) $((ot + 8)) click --repeat 2 --delay 80 1
expect "Output floats after a double click" floating dumped pane_state 31312
read -r state selected ol ot or ob <<<"$(pane 31312)"

# The focus into the floating pane's text, then Ctrl+S: the frame saves the active document.
xdotool mousemove $(((ol + or) / 2)) $(((ot + ob) / 2 + 10)) click 1
sleep 0.8
xdotool key --delay 150 ctrl+s
expect "Ctrl+S in the floating pane reaches the frame" 1 logged '^doc:save'
saved_output="$ol $ot $or $ob"
stop_shell

start_shell "$work/alpha.txt" "$work/beta.txt" "$work/gamma.txt"
dump
read -r state selected fl ft fr fb <<<"$(pane 31310)"
read -r cl ct cr cb <<<"$(area client)"
check "Files still docked after a restart" docked "$state"
check "Files still at the right after a restart" 1 "$([ "$fl" -ge "$cr" ] && echo 1 || echo 0)"
read -r state selected ol ot or ob <<<"$(pane 31312)"
check "Output still floats after a restart" floating "$state"
near() { [ $(($1 - $2)) -le 4 ] && [ $(($2 - $1)) -le 4 ]; }
read -r sl st sr sb <<<"$saved_output"
check "Output floats where it was" 1 "$(near "$ol" "$sl" && near "$ot" "$st" && near "$or" "$sr" && near "$ob" "$sb" && echo 1 || echo 0)"

# The colour drop-down, opened from its toolbar button, then closed with Esc.
read -r bl bt br bb <<<"$(probe rect Docking)"
if [ -n "${bb:-}" ]; then
    xdotool mousemove $((bl + 16)) $(((bt + bb) / 2)) click 1
    sleep 1.5
    import -window root "$shots/kitshell-colors.png"
    xdotool key Escape
    sleep 0.5
    check "Esc leaves the colour unchosen" 0 "$(logged '^view:color')"
else
    echo "FAILED: no Docking toolbar"
    failures=$((failures + 1))
fi
stop_shell

echo "screenshots: $shots/kitshell-panes.png $shots/kitshell-colors.png"
end_e2e

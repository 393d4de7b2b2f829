# What the test shell's end-to-end scripts share; sourced after they set shell_exe, probe_exe,
# prefix and wine_run. It ends the script with 77 (skipped) when Xvfb, xdotool or import is
# missing, starts a virtual X display of its own (DISPLAY), makes the scratch folder $work
# (removed at the end with the shell and the display), and gives:
#   winpath <path>          the path as the shell sees it (Z:\...)
#   check <what> <expected> <actual>   counts a failure in $failures
#   settle / expect         a reader's answer once it gives the expected one (a busy machine
#                           may need a while: the wait is bounded by QV_TEST_PATIENCE, as the
#                           tests' own waits are), and the check of it
#   probe <command...>      the probe's answer (see KitProbe.cpp)
#   logged <pattern>        how many lines of the shell's log match
#   start_shell <file...>   the shell with its state file and log, opened on the files (and
#                           the options in $shell_options first)
#   stop_shell              asks it to close and waits
#   end_e2e                 waits for the prefix's server (before the display goes) and exits
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null || exit 77
# Waits end when their condition holds; their bound only reports a failure.
patience=${QV_TEST_PATIENCE:-10}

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
for _ in $(seq $((5 * patience))); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")

winpath() { echo "Z:${1//\//\\}"; }
state=$(winpath "$work/CommandBars")
log="$work/events.log"

failures=0
check() { # check <what> <expected> <actual>
    if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAILED: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
probe() { "$wine_run" "$prefix" --desktop "$probe_exe" "$@" 2>/dev/null | tr -d '\r' | tail -n1; }
logged() { grep -c -- "$1" "$log" 2>/dev/null || true; }
settle() { # settle <expected> <command...>
    local expected=$1 answer=
    shift
    for _ in $(seq $((6 * patience))); do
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

start_shell() { # start_shell <file...>
    : >"$log"
    local files=()
    for file in "$@"; do files+=("$(winpath "$file")"); done
    # shellcheck disable=SC2086 # the options are words
    "$wine_run" "$prefix" --desktop "$shell_exe" /state "$state" /log "$(winpath "$log")" ${shell_options:-} "${files[@]}" >/dev/null 2>&1 &
    shell_pid=$!
    for _ in $(seq $((120 * patience))); do [ "$(logged '^ready')" -gt 0 ] && break; sleep 0.2; done
    window=$(xdotool search --sync --name "^Kit Shell" 2>/dev/null | head -n1)
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 1
}
stop_shell() {
    probe close >/dev/null
    for _ in $(seq $((30 * patience))); do kill -0 "$shell_pid" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$shell_pid" 2>/dev/null; then
        echo "FAILED: the shell did not close"
        failures=$((failures + 1))
        kill "$shell_pid" 2>/dev/null
    fi
    shell_pid=
}
end_e2e() {
    WINEPREFIX=$(realpath -m "$prefix") timeout 60 wineserver -w 2>/dev/null
    [ "$failures" -eq 0 ]
    exit
}

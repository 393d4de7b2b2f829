#!/usr/bin/env bash
# Gives every test program a Wine prefix of its own, so that each has its own wineserver,
# desktop, clipboard and activation: a window of one program can never take the focus from
# another's, and ctest runs them side by side.
#   test-prefixes.sh make TEMPLATE DIR NAME...
#       Makes TEMPLATE once (the build's prefix, headless), then DIR/NAME afresh for each
#       NAME as a copy of it: the system's libraries and programs, which Wine only reads, as
#       hard links, everything else (registry, ini files, the user's folders) as copies.
#   test-prefixes.sh run PREFIX KEEPER PROGRAM [ARGS...]
#       Runs the program in PREFIX (made by "make"), with the desktop keeper started first:
#       the first Wine program of a prefix starts its desktop and services, which keep that
#       program's output open while they live; the keeper, its output going nowhere, is that
#       first program. Once the program ended, the keeper is stopped by its pid and whatever
#       else still runs in the prefix is ended.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
wine_run=$root/cmake/wine-run.sh

# Every wait of this script for something to happen is bounded only to report a failure:
# QV_TEST_PATIENCE scales it as it scales the tests' own waits.
patience=${QV_TEST_PATIENCE:-10}

copy_prefix() { # copy_prefix TEMPLATE TARGET
    local template=$1 target=$2
    rm -rf "$target"
    cp -al "$template" "$target"
    # Whatever Wine may write in place (the registry, ini files, the users' folders) becomes
    # a file of the copy's own; libraries, programs, code pages and fonts stay shared.
    (cd "$template" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.nls' -o -iname '*.tlb' \
        -o -iname '*.drv' -o -iname '*.acm' -o -iname '*.cpl' -o -iname '*.ocx' -o -iname '*.sys' -o -iname '*.ds' \
        -o -iname '*.msstyles' -o -iname '*.ttf' -o -iname '*.fon' -o -iname '*.manifest' -o -iname '*.mui' \) -print0 |
        xargs -0 -r cp --parents --remove-destination -P --preserve=mode,timestamps -t "$target")
}

case ${1:-} in
make)
    template=$2 dir=$3
    shift 3
    # Nothing may run in the template: it is made here (or by tools/test.sh during the build)
    # and only copied.
    "$wine_run" "$template" --prepare
    mkdir -p "$dir"
    for name in "$@"; do
        prefix=$dir/$name
        # Whatever an earlier, interrupted run left in this prefix ends before the prefix goes.
        if [ -d "$prefix" ]; then
            WINEPREFIX=$(realpath "$prefix") wineserver -k 2>/dev/null || true
            WINEPREFIX=$(realpath "$prefix") timeout $((6 * patience)) wineserver -w 2>/dev/null || true
        fi
        copy_prefix "$(realpath "$template")" "$(realpath -m "$prefix")" &
    done
    wait
    ;;
run)
    prefix=$2 keeper=$3
    shift 3
    [ -f "$prefix/.quilvern-ready" ] || { echo "no test prefix $prefix: run the test_prefixes test first" >&2; exit 1; }
    ready="$prefix.keeper-ready"
    rm -f "$ready"
    "$wine_run" "$prefix" "$keeper" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1 &
    keeper_pid=$!
    # Whatever still runs in the prefix once the program ended (the keeper, the desktop, a
    # program a failed test left behind, which would hold ctest's output open) ends with it:
    # the prefix is this program's alone.
    stop_keeper() {
        kill "$keeper_pid" 2>/dev/null || true
        wait "$keeper_pid" 2>/dev/null || true
        WINEPREFIX=$(realpath -m "$prefix") wineserver -k 2>/dev/null || true
        WINEPREFIX=$(realpath -m "$prefix") timeout $((6 * patience)) wineserver -w 2>/dev/null || true
    }
    trap stop_keeper EXIT
    for _ in $(seq $((120 * patience))); do
        [ -f "$ready" ] && break
        kill -0 "$keeper_pid" 2>/dev/null || { echo "the desktop keeper of $prefix ended at once" >&2; exit 1; }
        sleep 0.1
    done
    [ -f "$ready" ] || { echo "the desktop of $prefix did not start" >&2; exit 1; }
    status=0
    "$wine_run" "$prefix" "$@" || status=$?
    exit $status
    ;;
*)
    echo "usage: test-prefixes.sh make TEMPLATE DIR NAME... | run PREFIX KEEPER PROGRAM [ARGS...]" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Starts or stops the URL tests' local servers (url_servers.py, or the server script given
# as SCRIPT) in DIR: "start DIR [SCRIPT]" leaves DIR/ports and DIR/pid behind once they
# listen; "stop DIR" ends the process by its pid.
# The servers run with the system's Python, which has pyftpdlib (tools/setup.sh).
set -euo pipefail
action=$1
dir=$2
here=$(cd "$(dirname "$0")" && pwd)
script=${3:-$here/url_servers.py}
case $action in
start)
    if [ -f "$dir/pid" ]; then
        kill "$(cat "$dir/pid")" 2>/dev/null || true
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    nohup /usr/bin/python3 "$script" "$dir/root" "$dir/ports" >"$dir/log" 2>&1 </dev/null &
    echo $! >"$dir/pid"
    # The wait ends once they listen; its bound (QV_TEST_PATIENCE as for the tests' own
    # waits) only reports a failure.
    for _ in $(seq 1 $((20 * ${QV_TEST_PATIENCE:-10}))); do
        [ -f "$dir/ports" ] && exit 0
        kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
        sleep 0.1
    done
    echo "the test servers did not start:" >&2
    cat "$dir/log" >&2
    exit 1
    ;;
stop)
    if [ -f "$dir/pid" ]; then
        kill "$(cat "$dir/pid")" 2>/dev/null || true
        rm -f "$dir/pid"
    fi
    ;;
esac

#!/usr/bin/env bash
# Runs a build command and fails when it prints a warning, even if the command itself
# succeeded: for tools without a switch that turns warnings into errors (windres).
#   fail-on-warning.sh COMMAND [ARGS...]
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2> >(tee "$log" >&2)
status=$?
wait
if [ $status -ne 0 ]; then
    exit $status
fi
if grep -qi 'warning' "$log"; then
    echo "$(basename "$0"): the warnings above count as errors" >&2
    exit 1
fi
exit 0

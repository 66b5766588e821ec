#!/usr/bin/env bash
# Starts the program in an empty temporary directory, waits until it is
# ready (its settings read, its event loop running), sends SIGTERM and
# expects exit code 0 and the settings file.
# Usage: smoke.sh <program> [xvfb]
set -u
program=$1
mode=${2:-offscreen}
if [ ! -x "$program" ]; then
    echo "no program at $program"
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export BRENLO_BENCH_MARKS="$work/marks"

if [ "$mode" = xvfb ]; then
    unset QT_QPA_PLATFORM
    xvfb-run -a "$program" 2>stderr.txt &
else
    QT_QPA_PLATFORM=offscreen "$program" 2>stderr.txt &
fi
launcher=$!

# The program's process: the launcher itself, or its child under xvfb-run.
find_program() {
    if [ "$mode" = xvfb ]; then
        pgrep -n -f -P "$launcher" "$(basename "$program")" 2>/dev/null ||
            pgrep -n -x "$(basename "$program")" -s 0 2>/dev/null
    else
        echo "$launcher"
    fi
}

# SIGTERM is bit 15 (mask 0x4000) of the caught-signal set. The process
# must run the program already: a shell forked for it but not yet replaced
# by it catches SIGTERM too. A close before the settings were read writes
# none, so the program must also be ready.
ready() {
    local mask
    [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$(readlink -f "$program")" ] || return 1
    mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && (( (16#$mask & 0x4000) != 0 )) && grep -q '^ready ' marks 2>/dev/null
}

pid=""
for _ in $(seq 1 1200); do
    pid=$(find_program)
    if [ -n "$pid" ] && ready "$pid"; then
        break
    fi
    pid=""
    sleep 0.05
done
if [ -z "$pid" ]; then
    echo "the program did not come up"
    kill "$launcher" 2>/dev/null
    exit 1
fi

kill -TERM "$pid"
wait "$launcher"
rc=$?
if [ "$rc" -ne 0 ]; then
    echo "exit code $rc"
    cat stderr.txt
    exit 1
fi
if ! grep -qx 'BRGLOBALGENERAL' brenlo.settings; then
    echo "no settings file"
    exit 1
fi
# No thread may outlive its owner.
if grep -q "destroyed while" stderr.txt; then
    cat stderr.txt
    exit 1
fi
echo "ok ($mode)"

#!/usr/bin/env bash
# The station left alone, headless and in a window (under Xvfb when there is no display):
# the share of one core it uses and its resident memory while the demo traffic comes in,
# and how often its main loop wakes up when nothing is due (no TNC). Read from /proc.
set -eu
source "$(dirname "$0")/callgrind_lib.sh"
bin="$build/zolt"
[ -x "$bin" ] || { echo "$bin not built: skipped"; exit 0; }
seconds="${IDLE_SECONDS:-30}"
if [ -z "${DISPLAY:-}" ] && [ -z "${IDLE_NO_WINDOW:-}" ]; then
    if command -v xvfb-run >/dev/null; then
        exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
    fi
    IDLE_NO_WINDOW=1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

# Starts the station (label, TNC device, extra options) and leaves its pid in $pid.
start() {
    local folder="$work/station-$1"
    rm -rf "$folder"
    mkdir -p "$folder"
    cp -r "$here/data/." "$folder/"
    cp -r "$here/data/demo/." "$folder/"
    "$bin" --data "$folder" --com1 "$2" "${@:3}" </dev/null >"$work/out-$1.txt" 2>&1 &
    pid=$!
    sleep 5  # start-up is not idling
    kill -0 "$pid" 2>/dev/null || { echo "zolt ended early:"; cat "$work/out-$1.txt"; exit 1; }
}
cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Context switches of the main thread: each time it slept and was woken.
wakeups() { awk '/ctxt_switches/ {n += $2} END {print n}' "/proc/$1/status"; }
rssMb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }

# Runs the station for the measuring time; sets cpu (percent of a core), woken (per
# second) and rss (MB).
measure() {
    start "$@"
    local c0 w0 t0 c1 w1 t1
    c0=$(cpuTicks "$pid"); w0=$(wakeups "$pid"); t0=$(date +%s.%N)
    sleep "$seconds"
    c1=$(cpuTicks "$pid"); w1=$(wakeups "$pid"); t1=$(date +%s.%N)
    rss=$(rssMb "$pid")
    stop
    cpu=$(awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" -v k="$ticks" \
        'BEGIN {printf "%.2f", 100 * (b - a) / k / (e - s)}')
    woken=$(awk -v a="$w0" -v b="$w1" -v s="$t0" -v e="$t1" 'BEGIN {printf "%.1f", (b - a) / (e - s)}')
}

for how in headless window; do
    opts=()
    if [ "$how" = headless ]; then
        opts=(--headless)
    elif [ -n "${IDLE_NO_WINDOW:-}" ]; then
        echo "window: skipped (no display and no xvfb-run)"
        continue
    fi
    measure "$how-demo" sim "${opts[@]}"
    if [ "$how" = window ]; then
        report "CPU in the window, demo traffic (% of a core)" "$cpu" 0.5 "%"
        report "resident memory in the window, demo traffic" "$rss" 30 MB
    else
        report "CPU headless, demo traffic (% of a core)" "$cpu" 0.5 "%"
        report "resident memory headless, demo traffic" "$rss" 30 MB
    fi
    measure "$how-quiet" none "${opts[@]}"
    report "wake-ups a second $how, nothing due" "$woken" 2 "per second"
done

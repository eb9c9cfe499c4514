#!/usr/bin/env bash
# Executions a second of the fuzz programs that drive a whole station, each run alone (one
# worker) for FUZZ_RATE_SECONDS from its seeds with the same mutations every time. Needs the
# fuzz build (make fuzz-build); FUZZ_BUILD names another one (an older build to compare).
set -eu
source "$(dirname "$0")/callgrind_lib.sh"
fuzz="${FUZZ_BUILD:-$here/build/fuzz}"
seconds="${FUZZ_RATE_SECONDS:-20}"
[ -d "$fuzz/tests/fuzz" ] || { echo "$fuzz not built (make fuzz-build): skipped"; exit 0; }
export TMPDIR="${TMPDIR:-/dev/shm}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each case NAME:GOAL, the goal five times the rate measured while each input got a copy of
# the started station (config_file 1326, backup_file 987, monitored_lines 2893, messages 1682,
# object_report 3275, track_file 1832 a second, on the machine the goals were set on).
for c in ${FUZZ_RATE_CASES:-config_file:6630 backup_file:4935 monitored_lines:14465 messages:8410 \
    object_report:16375 track_file:9160}; do
    name=${c%%:*} goal=${c#*:} program="$fuzz/tests/fuzz/${c%%:*}_fuzz"
    [ -x "$program" ] || { echo "$program not built: skipped"; continue; }
    mkdir -p "$work/$name"
    "$program" "$work/$name" "$here/tests/fuzz/corpus/$name" -seed=1 -max_total_time="$seconds" \
        -timeout=20 -rss_limit_mb=3072 -detect_leaks=0 -print_final_stats=1 >"$work/$name.out" 2>&1 ||
        { echo "$name failed:"; tail -20 "$work/$name.out"; exit 1; }
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.out" | tail -1)
    rate=$((runs / seconds)) verdict=met
    [ "$rate" -ge "$goal" ] || verdict=MISSED
    printf '%-58s %14s %-12s goal at least %-9s %s\n' "fuzz target $name" "$rate" executions/s \
        "$goal" "$verdict"
done

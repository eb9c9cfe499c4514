#!/usr/bin/env bash
# Instructions per monitored line through the reception loop, counted by callgrind: each
# kind of line on the map screen, and a busy channel of every kind of line.
set -eu
source "$(dirname "$0")/callgrind_lib.sh"
bench="$build/bench/receive_bench"
need_bench "$bench"
lines=$(mktemp)
trap 'rm -f "$lines"' EXIT
for c in new:"a new station" known:"a known station that moved" dup:"a duplicate" \
    full:"a new station, table full"; do
    ir=$(BENCH_STDOUT=$lines count_instructions 'countedLine' "$bench" --case "${c%%:*}")
    n=$(awk '{print $1}' "$lines")
    report "one line on the map, ${c#*:}" $((ir / n)) 8000 instructions
done
ir=$(count_instructions 'countedFeed' "$bench" --once)
report "one line of a busy channel (100,000 lines, list screen)" $((ir / 100000)) 8000 instructions

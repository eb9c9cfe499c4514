#!/usr/bin/env bash
# Instructions per monitored line through the reception loop, counted by callgrind: each
# kind of line on the map screen, and a busy channel of every kind of line.
set -eu
source "$(dirname "$0")/callgrind_lib.sh"
bench="$build/bench/receive_bench"
need_bench "$bench"
lines=$(mktemp)
trap 'rm -f "$lines"' EXIT
# Each case NAME:GOAL:WHAT.
for c in new:8000:"a new station" known:8000:"a known station that moved" \
    dup:8000:"a duplicate" full:10000:"a new station, table full"; do
    name=${c%%:*} rest=${c#*:}
    ir=$(BENCH_STDOUT=$lines count_instructions 'countedLine' "$bench" --case "$name")
    n=$(awk '{print $1}' "$lines")
    report "one line on the map, ${rest#*:}" $((ir / n)) "${rest%%:*}" instructions
done
ir=$(count_instructions 'countedFeed' "$bench" --once)
report "one line of a busy channel (100,000 lines, list screen)" $((ir / 100000)) 6000 instructions

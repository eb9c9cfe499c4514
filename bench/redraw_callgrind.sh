#!/usr/bin/env bash
# Instructions of one full map redraw with 78 stations, counted by callgrind.
set -eu
source "$(dirname "$0")/callgrind_lib.sh"
bench="$build/bench/redraw_bench"
need_bench "$bench"
name=$(mktemp)
trap 'rm -f "$name"' EXIT
for view in "8192" "8" "256 40 77"; do
    ir=$(BENCH_STDOUT=$name count_instructions 'countedRedraw(zolt::Station&)' "$bench" --once $view)
    report "map redraw, range ${view%% *}, $(cat "$name"), 78 stations" "$ir" 1500000 instructions
done

#!/usr/bin/env bash
# Instructions of one full map redraw (78 stations) at ranges 8192 and 8, counted by callgrind.
set -eu
source "$(dirname "$0")/callgrind_lib.sh"
bench="$build/bench/redraw_bench"
need_bench "$bench"
for range in 8192 8; do
    ir=$(count_instructions 'countedRedraw(zolt::Station&)' "$bench" --once "$range")
    echo "redrawMap at range $range with 78 stations: $ir instructions"
done

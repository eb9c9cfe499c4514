#!/usr/bin/env bash
# Instructions of one full map redraw (78 stations) at ranges 8192 and 8, counted by callgrind.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="${ZOLT_BINARY_DIR:-$here/build/release}"
bench="$build/bench/redraw_bench"
if ! command -v valgrind >/dev/null; then echo "valgrind not installed: skipped"; exit 0; fi
[ -x "$bench" ] || { echo "$bench not built: skipped"; exit 0; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for range in 8192 8; do
    valgrind --tool=callgrind --callgrind-out-file="$out/cg.$range" \
        --toggle-collect='countedRedraw(zolt::Station&)' "$bench" --once "$range" \
        >/dev/null 2>&1
    ir=$(callgrind_annotate "$out/cg.$range" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
    echo "redrawMap at range $range with 78 stations: $ir instructions"
done

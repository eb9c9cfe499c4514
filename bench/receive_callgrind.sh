#!/usr/bin/env bash
# Instructions per monitored line: 100,000 lines through the reception loop, counted by
# callgrind.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="${ZOLT_BINARY_DIR:-$here/build/release}"
bench="$build/bench/receive_bench"
if ! command -v valgrind >/dev/null; then echo "valgrind not installed: skipped"; exit 0; fi
[ -x "$bench" ] || { echo "$bench not built: skipped"; exit 0; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect='countedFeed' \
    "$bench" --once >/dev/null 2>&1
ir=$(callgrind_annotate "$out/cg" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
echo "receivePackets: $ir instructions for 100000 lines, $((ir / 100000)) per line"

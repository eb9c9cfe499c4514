#!/usr/bin/env bash
# The home area's maps for 2, 4 and 8 miles draw the shore as GSHHG has it at full
# resolution, within a pixel of those views; and a map moved off its place is caught.
# Needs gmt with the full-resolution data (make maps installs it); skipped without.
set -euo pipefail
src="${ZOLT_SOURCE_DIR:?}"
bin="${ZOLT_BINARY_DIR:?}/mapgen"
[ -x "$bin" ] || { echo "mapgen not built"; exit 1; }
if ! "$bin" gmt-ok; then
    echo "skipped: gmt with the full-resolution GSHHG data is not installed" \
        "(apt-get install gmt gmt-gshhg-full gmt-dcw)"
    exit 77
fi
timeout 250 "$bin" shore-check --list "$src/data/MAPLIST.ZLT" --maps "$src/data/MAPS"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/MAPS"
name=$(grep -m1 -o '^ANN002[0-9A-Z]*\.MAP' "$src/data/MAPLIST.ZLT")
# The same map, its origin a tenth of a mile north: off by 9 pixels at 2 miles.
awk 'NR == 1 { printf "%.5f\r\n", $1 + 0.00167; next } { print }' "$src/data/MAPS/$name" \
    > "$tmp/MAPS/$name"
{ sed -n '1,/^\* BEGIN \*/p' "$src/data/MAPLIST.ZLT"; grep "^$name," "$src/data/MAPLIST.ZLT"; } \
    > "$tmp/MAPLIST.ZLT"
if out=$(timeout 60 "$bin" shore-check --list "$tmp/MAPLIST.ZLT" --maps "$tmp/MAPS" 2>&1); then
    echo "a map off its place passed:"; echo "$out"; exit 1
fi
grep -q "1 off" <<<"$out"
echo "2 passed, 0 failed"

#!/usr/bin/env bash
# Every committed map reads back within the station's limits and is in the map list, and
# the set stays under 20 MB.
set -euo pipefail
src="${ZOLT_SOURCE_DIR:?}"
bin="${ZOLT_BINARY_DIR:?}/mapgen"
[ -x "$bin" ] || { echo "mapgen not built"; exit 1; }
timeout 100 "$bin" check --list "$src/data/MAPLIST.ZLT" --maps "$src/data/MAPS"
size=$(du -sk "$src/data/MAPS" | cut -f1)
[ "$size" -lt 20480 ] || { echo "data/MAPS is ${size} KB"; exit 1; }
# A broken map is caught, not passed.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/MAPS"
cp "$src/data/MAPLIST.ZLT" "$tmp/"
cp "$src"/data/MAPS/*.MAP "$tmp/MAPS/"
sed -i '9a 0,0,6\r' "$tmp/MAPS/MD.MAP"  # right after the first attribute record
cp "$tmp/MAPS/MD.MAP" "$tmp/MAPS/EXTRA.MAP"
if out=$(timeout 100 "$bin" check --list "$tmp/MAPLIST.ZLT" --maps "$tmp/MAPS" 2>&1); then
    echo "a broken set passed the check"; exit 1
fi
grep -q "MD.MAP: .*two attribute records" <<<"$out"
grep -q "EXTRA.MAP: not in MAPLIST.ZLT" <<<"$out"
echo "maps ok"

#!/usr/bin/env bash
# Rebuilds the shipped map set (data/MAPS and data/MAPLIST.ZLT) from the npm packages
# world-atlas and us-atlas and the label table tools/mapgen/labels.csv.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$root/build/mapgen-npm"
build="$root/build/mapgen-tool"

mkdir -p "$work"
cp "$root/tools/mapgen/package.json" "$work/package.json"
(cd "$work" && npm install --no-audit --no-fund --no-save --silent)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOLT_BENCH=OFF >/dev/null
cmake --build "$build" --target mapgen >/dev/null

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$build/mapgen" set --world-atlas "$work/node_modules/world-atlas" \
    --us-atlas "$work/node_modules/us-atlas" --labels "$root/tools/mapgen/labels.csv" --out "$out"
"$build/mapgen" check --list "$out/MAPLIST.ZLT" --maps "$out/MAPS"

mkdir -p "$root/data/MAPS"
rm -f "$root"/data/MAPS/*.MAP
cp "$out"/MAPS/*.MAP "$root/data/MAPS/"
cp "$out/MAPLIST.ZLT" "$root/data/MAPLIST.ZLT"
echo "maps written to $root/data/MAPS"

#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs, then the scripts.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="${ZOLT_BINARY_DIR:-$here/build/release}"
for b in "$build"/bench/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b"
done
for s in "$here"/bench/*.sh; do
    case "$(basename "$s")" in run.sh | *_lib.sh) continue ;; esac
    echo "== $(basename "$s")"
    ZOLT_BINARY_DIR="$build" bash "$s"
done

#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs (timings), then the scripts, which
# print each figure beside its goal.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="${ZOLT_BINARY_DIR:-$here/build/release}"
for b in "$build"/bench/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    # The window's benchmark needs a display: a virtual one when there is none, kept from
    # resetting when a window closes (the next one would find it gone for a moment).
    if [ "$(basename "$b")" = present_bench ] && [ -z "${DISPLAY:-}" ]; then
        if command -v xvfb-run >/dev/null; then
            xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$b"
        else
            echo "no display and no xvfb-run: skipped"
        fi
        continue
    fi
    "$b"
done
for s in "$here"/bench/*.sh; do
    case "$(basename "$s")" in run.sh | *_lib.sh) continue ;; esac
    echo "== $(basename "$s")"
    ZOLT_BINARY_DIR="$build" bash "$s"
done

#!/usr/bin/env bash
# Instructions of one present in a real window (under Xvfb when there is no display),
# counted by callgrind: after the whole picture changed, and after one text row changed.
# A software renderer's worker threads are kept on the counted thread (LP_NUM_THREADS=0).
set -eu
source "$(dirname "$0")/callgrind_lib.sh"
bench="$build/bench/present_bench"
need_bench "$bench"
if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "no display and no xvfb-run: skipped"; exit 0; }
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
export LP_NUM_THREADS=0
for kind in full:"the whole picture changed" row:"one text row changed"; do
    ir=$(BENCH_STDOUT=$out count_instructions 'countedPresent' "$bench" --once "${kind%%:*}")
    n=$(awk '{print $1}' "$out")
    [ -n "$n" ] || { echo "present_bench could not open a window"; exit 1; }
    report "one present in the window, ${kind#*:}" $((ir / n)) 2000000 instructions
done

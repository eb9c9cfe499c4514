#!/usr/bin/env bash
# The demo station hears the first of the area's bulletins within its first minutes, and the
# B page lists it.
set -eu
src=${ZOLT_SOURCE_DIR:?}
bin="${ZOLT_BINARY_DIR:?}/zolt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

make -s -C "$src" demo-folder DEMO_STATION="$work/demo" ZOLT_BIN="$bin" >"$work/make.txt" 2>&1 ||
    fail "make demo-folder failed" "$work/make.txt"
cd "$work"
# Five minutes on the air.
cat > look.txt <<EOS
wait 300
key B
wait 2
textdump $work/bulletins.txt
exit
EOS
timeout 120 "$bin" --headless --data demo --com1 sim --clock-rate 10 --script look.txt \
    </dev/null >out.txt 2>&1 || fail "the demo ended early" out.txt
grep -q "BULLETINS OF GENERAL INTEREST" bulletins.txt || fail "no bulletin page" bulletins.txt
grep -q "^3ZLQ>BLN1:County EOC net" bulletins.txt || fail "no bulletin on the page" bulletins.txt
echo ok

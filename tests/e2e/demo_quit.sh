#!/usr/bin/env bash
# The demo folder, made the way `make demo` makes it, is a whole station folder: the demo
# starts on its simulated TNC, and Q, Q and the two Enters of the questions quit it, leaving
# BAKS/BACKUP.BK. A demo folder made by hand without its subfolders gets them back at start,
# and quits with awkward lines in its RESTORE.TNC.
set -eu
src=${ZOLT_SOURCE_DIR:?}
bin="${ZOLT_BINARY_DIR:?}/zolt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

make -s -C "$src" demo-folder DEMO_STATION="$work/demo" ZOLT_BIN="$bin" >"$work/make.txt" 2>&1 ||
    fail "make demo-folder failed" "$work/make.txt"
for sub in BAKS HSTS LOGS README MAPS; do
    [ -d "$work/demo/$sub" ] || fail "the demo folder has no $sub"
done
cmp -s "$src/data/demo/CFIG59d.ZLT" "$work/demo/CFIG59d.ZLT" || fail "no demo configuration"

cd "$work"
# No "exit": the program must end by itself.
cat > quit.txt <<EOS
wait 20
key Q
wait 1
key Q
wait 1
key ENTER
wait 1
key ENTER
wait 600
EOS
quit_demo() {
    timeout 60 "$bin" --headless --data "$1" --com1 sim --clock-rate 10 --script quit.txt \
        </dev/null >out.txt 2>&1 || fail "the demo did not quit" out.txt
    [ -f "$1/BAKS/BACKUP.BK" ] || fail "quitting wrote no BACKUP.BK" out.txt
    grep -q "^l,N0DEMO    " "$1/BAKS/BACKUP.BK" || fail "BACKUP.BK lacks the own line" "$1/BAKS/BACKUP.BK"
}
quit_demo demo

# The folder the old recipe made: the shipped data copied, no subfolders of its own.
mkdir old
cp -r "$src/data/." old/
cp -r "$src/data/demo/." old/
rm -rf old/BAKS old/HSTS old/LOGS old/README
# Awkward lines in the TNC settings sent at quit are answered, not fatal to the simulator.
printf 'B ,\r\n,,\r\n , \r\n' >>old/RESTORE.TNC
quit_demo old
grep -q "Made the missing folders BAKS, HSTS, LOGS, README" out.txt || fail "no word of the mended folders" out.txt
echo ok

#!/usr/bin/env bash
# trasko from a pipe: an old-layout backup in the station's BAKS becomes the new layout, byte
# for byte; a file too big for the tables is refused and leaves nothing behind.
set -u
BIN=$(cd "${ZOLT_BINARY_DIR:?}" && pwd)
if [ ! -x "$BIN/trasko" ]; then
    echo "SKIP: $BIN/trasko is not built"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    cat "$work/out.txt"
    exit 1
}
mkdir -p "$work/BAKS"
{
    printf '1,1,0,2\r\n38.98,76.48,64\r\n'
    printf 'W3XYZ-9   201530*201530/3859.00N/07629.00W>  \r\n'
    printf 'W3XYZ-9   201530 posit\r\n'
    printf '13,14\r\n2,3\r\n0,0,0\r\n'
    for i in $(seq 23); do printf 'mail %d\r\n' "$i"; done
} >"$work/BAKS/FREQ1234.BK"
printf '81,0,0,0\r\n' >"$work/BAKS/BIG.BK"

printf '\nfreq1234\nbig.bk\n\n' | timeout 20 "$BIN/trasko" --data "$work" >"$work/out.txt" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "trasko ended with $status"

{
    printf 'c, 38.98 , 76.48 , 64 \r\n'
    printf 'l,W3XYZ-9   201530*201530/3859.00N/07629.00W>  \r\n'
    printf 'p,W3XYZ-9   201530 posit\r\n'
    for i in $(seq 23); do printf 'r,mail %d\r\n' "$i"; done
    printf 'h,TIME      , 13  2 , 999\r\n'
    printf 'h,W3XYZ-9   , 14  3 , 999\r\n'
} >"$work/expected.NEW"
cmp "$work/expected.NEW" "$work/BAKS/FREQ1234.NEW" || fail "FREQ1234.NEW differs"
grep -q "FREQ1234.BK" "$work/out.txt" || fail "the folder was not listed"
grep -q "Done!\.\.\." "$work/out.txt" || fail "no Done!..."
grep -q "BIG.BK has 81 LATEST lines; at most 80 can be converted" "$work/out.txt" ||
    fail "the big file was not refused"
[ ! -e "$work/BAKS/BIG.NEW" ] || fail "a refused file left BIG.NEW"
echo "PASS"

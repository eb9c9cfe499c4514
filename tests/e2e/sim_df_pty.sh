#!/usr/bin/env bash
# sim-df on a pseudo-terminal, opened by the station as a serial device path: the VORKA
# design's characters become the bearing on row 1.
set -eu
simdf="${ZOLT_BINARY_DIR:?}/sim-df"
bin="$ZOLT_BINARY_DIR/zolt"
export ZOLT_SHARE="${ZOLT_SOURCE_DIR:?}/data"
work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
cd "$work"

timeout 60 "$simdf" --pty --design vorka --bearing 90 >simdf.out 2>&1 &
pid=$!
tty=""
for _ in $(seq 50); do
    tty=$(head -1 simdf.out)
    [ -c "$tty" ] && break
    sleep 0.1
done
[ -c "$tty" ] || fail "sim-df made no pseudo-terminal" simdf.out

mkdir -p st/BAKS st/HSTS st/LOGS
cp -r "$ZOLT_SHARE/." st/
# The demo station with a VORKA unit on COM2 at 2400 baud, read every 10 s.
awk 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
     NR == 19 { $0 = "COM2:" } NR == 22 { $0 = "2400" } NR == 25 { $0 = "-1 " }
     NR == 27 { $0 = " 10 " } { print }' "$ZOLT_SHARE/demo/CFIG59d.ZLT" > st/CFIG59d.ZLT
cat > s.txt <<EOS
wait 13
textdump screen.txt
exit
EOS
# Real time: the device runs on its own clock.
timeout 40 "$bin" --headless --data st --com1 none --com2 "$tty" --script s.txt </dev/null \
    >zolt.out 2>&1 || fail "zolt failed" zolt.out
# Eight bearings a second of "D" (90) for about ten seconds: hits 7 or 8, quality 8.
sed -n 1p screen.txt | grep -qE " DF Bearing/Hits-Quality = 090/[78]08" ||
    fail "no bearing from the pseudo-terminal on row 1" screen.txt
echo ok

#!/usr/bin/env bash
# sim-df on a pseudo-terminal, opened by the station as a serial device path: the VORKA
# design's characters become the bearing on row 1.
set -eu
source "$(dirname "$0")/lib/stations.sh"
simdf="$ZOLT_BINARY_DIR/sim-df"

timeout 60 "$simdf" --pty --design vorka --bearing 90 >simdf.out 2>&1 &
pids+=($!)
tty=""
for _ in $(seq 50); do
    tty=$(head -1 simdf.out)
    [ -c "$tty" ] && break
    sleep 0.1
done
[ -c "$tty" ] || fail "sim-df made no pseudo-terminal" simdf.out

# A VORKA unit on COM2.
df_station st 2400 "-1"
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

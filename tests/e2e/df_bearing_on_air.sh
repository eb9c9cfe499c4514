#!/usr/bin/env bash
# A station with the simulated Doppler direction finder on COM2 and a TNC on a tncsim channel:
# the averaged bearing shows on row 1 and goes out in the own position report.
set -eu
sim="${ZOLT_BINARY_DIR:?}/tncsim"
bin="$ZOLT_BINARY_DIR/zolt"
export ZOLT_SHARE="${ZOLT_SOURCE_DIR:?}/data"
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
# Relative paths only: an argument starting with "/" would be read as the configuration switch.
cd "$work"

rate=10
start="2026-12-20 12:00:00"
mkdir -p st/BAKS st/HSTS st/LOGS
cp -r "$ZOLT_SHARE/." st/
# The demo station with a Doppler Systems unit on COM2 (configuration lines 19, 22, 25, 27:
# sensor port, its baud rate, the unit, the refresh period).
awk 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
     NR == 19 { $0 = "COM2:" } NR == 22 { $0 = "300" } NR == 25 { $0 = " 99 " }
     NR == 27 { $0 = " 10 " } { print }' "$ZOLT_SHARE/demo/CFIG59d.ZLT" > st/CFIG59d.ZLT

timeout 90 "$sim" --listen 0 --log channel.log --nodigi --clock-start "$start" \
    --clock-rate $rate >sim.out 2>&1 &
pids+=($!)
port=""
for _ in $(seq 50); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' sim.out)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || fail "tncsim did not listen" sim.out

cat > s.txt <<EOS
wait 40
textdump screen.txt
exit
EOS
timeout 60 "$bin" --headless --data st --com1 "tcp:127.0.0.1:$port" \
    --com2 "sim-df:bearing=135" --script s.txt --clock-start "$start" \
    --clock-rate $rate </dev/null >zolt.out 2>&1 || fail "zolt failed" zolt.out
grep -q "runtime error" zolt.out && fail "zolt reports undefined behaviour" zolt.out

# Twenty agreeing bearings in ten seconds: 135, hits 8, quality 8.
sed -n 1p screen.txt | grep -q " DF Bearing/Hits-Quality = 135/808" ||
    fail "no bearing on row 1" screen.txt
# The own report, made due by the first poll (with the few bearings that had come by then),
# carries the DF symbol, the bearing and the unit's tag.
grep -qE '^[0-9:]{8} N0DEMO>ZOLT,RELAY:@[0-9]{6}/3858\.80N/07628\.80W\\.{7}/135/[0-8]0[0-8]/DSInc DF'$'\r?$' \
    channel.log || fail "no bearing report on the air" channel.log
echo ok

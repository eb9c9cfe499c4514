#!/usr/bin/env bash
# A station with the simulated Doppler direction finder on COM2 and a TNC on a tncsim channel:
# the averaged bearing shows on row 1 and goes out in the own position report.
set -eu
source "$(dirname "$0")/lib/stations.sh"

rate=10
start="2026-12-20 12:00:00"
# A Doppler Systems unit on COM2.
df_station st 300 " 99"

start_channel --listen 0 --nodigi
port=${ports[0]}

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

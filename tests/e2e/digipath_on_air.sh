#!/usr/bin/env bash
# A station on a tncsim channel selects a saved digipeater path (OPERATIONS Digipath, B): the
# frames it sends afterwards go out through that path, those before through the old one.
set -eu
source "$(dirname "$0")/lib/stations.sh"

rate=10
start="2026-12-20 12:00:00"
station st N0DEMO
# The demo configuration keeps B:WIDE,WIDE among its saved paths and sends via RELAY.
grep -q $'^B:WIDE,WIDE\r$' st/CFIG59d.ZLT || fail "the demo has no path saved under B"

start_channel --listen 0 --nodigi
port=${ports[0]}

cat > s.txt <<EOS
wait 10
type O
wait 1
type D
wait 1
type B
wait 3
textdump screen.txt
type X
wait 10
exit
EOS
timeout 60 "$bin" --headless --data st --com1 "tcp:127.0.0.1:$port" --script s.txt \
    --clock-start "$start" --clock-rate $rate </dev/null >zolt.out 2>&1 ||
    fail "zolt failed" zolt.out
grep -q "runtime error" zolt.out && fail "zolt reports undefined behaviour" zolt.out

grep -q "| VIA WIDE,WIDE" screen.txt || fail "row 24 does not show the new path" screen.txt
frames=$(grep -E '^[0-9:]{8} N0DEMO>' channel.log || true)
[ -n "$frames" ] || fail "the station sent nothing" channel.log
# The first frames (beacon and position at start-up) via RELAY; the last ones, sent by X after
# the selection, via WIDE,WIDE; nothing via RELAY after the first WIDE,WIDE frame.
head -1 <<<"$frames" | grep -q 'N0DEMO>ZOLT,RELAY:' || fail "the first frame was not via RELAY" channel.log
tail -1 <<<"$frames" | grep -q 'N0DEMO>ZOLT,WIDE,WIDE:' || fail "the last frame was not via WIDE,WIDE" channel.log
sed -n '/N0DEMO>ZOLT,WIDE,WIDE:/,$p' <<<"$frames" | grep -q 'N0DEMO>ZOLT,RELAY:' &&
    fail "a frame went via RELAY after the selection" channel.log
echo ok

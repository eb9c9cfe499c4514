#!/usr/bin/env bash
# A station on a simulated channel answers the queries it hears: a general "?ZOLT?" brings
# its beacon forward to 5-65 s later (instead of the 242 s the schedule had), a "?AP" message
# to it brings the beacon 5 s later and is acknowledged at once. Seen in the channel log, on a
# clock ten times as fast.
set -eu
source "$(dirname "$0")/lib/stations.sh"

rate=10
start="2026-12-20 12:00:00"
station st N0DEMO

# N0ABC asks everybody 100 s in, and N0DEMO alone 300 s in.
printf '%s\r\n' \
    '12:00:00 N0ABC>ZOLT:Test Hill station on the air' \
    '12:01:40 N0ABC>ZOLT:?ZOLT?' \
    '12:05:00 N0ABC>ZOLT:N0DEMO   :?APRSP{1' >queries.cap

start_channel --nodigi --replay queries.cap

printf 'wait 400\nexit\n' >st.txt
run_station st "tcp:127.0.0.1:$port"
wait "${pids[-1]}" || fail "zolt failed" st.out
grep -q "runtime error" st.out && fail "zolt reports undefined behaviour" st.out

at() { grep -E "^[0-9:]{8} $1"$'\r?$' channel.log | cut -c1-8 || true; }
beacons=$(at "N0DEMO>ZOLT(,RELAY)?:@[0-9]{6}/ZOLT 6.0 on line.")
[ -n "$beacons" ] || fail "no beacon from N0DEMO" channel.log
general=$(at "N0ABC>ZOLT:\?ZOLT\?" | head -1)
direct=$(at "N0ABC>ZOLT:N0DEMO   :\?APRSP\{1" | head -1)
[ -n "$general" ] && [ -n "$direct" ] || fail "the queries were not played" channel.log

# The first beacon after each query, and how long after it came.
after() {
    local t0 next
    t0=$(secs "$1")
    for b in $beacons; do
        next=$(secs "$b")
        if [ "$next" -ge "$t0" ]; then echo $((next - t0)); return; fi
    done
    echo none
}
# The periodic job runs every 5 s and the log has whole seconds.
d=$(after "$general")
[ "$d" != none ] && [ "$d" -ge 4 ] && [ "$d" -le 71 ] ||
    fail "beacon $d s after the general query" channel.log
d=$(after "$direct")
[ "$d" != none ] && [ "$d" -ge 4 ] && [ "$d" -le 12 ] ||
    fail "beacon $d s after the query to N0DEMO" channel.log
ack=$(at "N0DEMO>ZOLT(,RELAY)?:N0ABC    :ack1" | head -1)
[ -n "$ack" ] && [ $(($(secs "$ack") - $(secs "$direct"))) -le 2 ] ||
    fail "no prompt ack of the query to N0DEMO" channel.log
echo ok

#!/usr/bin/env bash
# SETUP WIDE on a simulated channel: once the operator answers Y, the station's TNC relays a
# frame that another station sends via WIDE, and it did not before; the own report then tells
# of the WIDE digi.
set -eu
source "$(dirname "$0")/lib/stations.sh"

rate=10
start="2026-12-20 12:00:00"
station st N0DEMO

# The second TNC is KD9XYZ's, driven from here, sending via WIDE.
start_channel --listen 0 --listen 0 --nodigi
exec 3<>"/dev/tcp/127.0.0.1/${ports[1]}"
cat <&3 >kd9xyz.out &
pids+=($!)
printf '\003MYCALL KD9XYZ\rUNPROTO ZOLT VIA WIDE\rconv\r' >&3

cat >st.txt <<EOS
wait 120
key ALT-S
type W
wait 1
type Y
key ENTER
wait 2
textdump screen.txt
wait 200
exit
EOS
run_station st "tcp:127.0.0.1:${ports[0]}"
zolt=${pids[-1]}

# Waits until the channel log has a line matching $1 (at most about 20 s).
await_log() {
    for _ in $(seq 200); do
        grep -qE "$1" channel.log 2>/dev/null && return
        sleep 0.1
    done
    fail "the channel never carried: $1" channel.log
}
await_log '^[0-9:]{8} N0DEMO>ZOLT,RELAY:@[0-9]{6}/3858'
printf '>Before the alias\r' >&3
await_log 'WIDE area ZOLT digi \(manually set\)'
printf '>After the alias\r' >&3
wait "$zolt" || fail "zolt failed" st.out
grep -q "runtime error" st.out && fail "zolt reports undefined behaviour" st.out

grep -q "YOU ARE NOW WIDE!" screen.txt || fail "the cautions screen did not confirm" screen.txt
sent() { grep -cE "^[0-9:]{8} KD9XYZ>ZOLT,$1:>$2"$'\r?$' channel.log || true; }
[ "$(sent WIDE "Before the alias")" = 1 ] || fail "KD9XYZ's first frame is missing" channel.log
[ "$(sent 'WIDE\*' "Before the alias")" = 0 ] || fail "relayed before the alias" channel.log
[ "$(sent 'WIDE\*' "After the alias")" = 1 ] || fail "not relayed after the alias" channel.log
echo ok

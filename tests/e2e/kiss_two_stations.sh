#!/usr/bin/env bash
# A station on a KISS link (kiss:tcp: to tncsim --kiss-listen) and a station on a text-mode TNC
# of the same tncsim hear each other: each sees the other's position and beacon, and each sends
# the other a message that is acknowledged.
set -eu
source "$(dirname "$0")/lib/stations.sh"

rate=10
start="2026-12-20 12:00:00"
station a N1AAA
station b N2BBB

timeout 120 "$sim" --kiss-listen 0 --listen 0 --log channel.log --clock-start "$start" \
    --clock-rate $rate >sim.out 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    grep -q "^kiss listening" sim.out && grep -q "^listening" sim.out && break
    sleep 0.1
done
kport=$(sed -n 's/^kiss listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' sim.out)
tport=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' sim.out)
[ -n "$kport" ] && [ -n "$tport" ] || fail "tncsim did not listen" sim.out

# Each sends the other one message, then looks at its traffic, positions and latest beacons.
script() {
    cat <<EOS
wait 20
type S
wait 1
type $1
key ENTER
wait 1
type $2
key ENTER
wait 80
textdump $3-traffic.txt
type P
wait 2
textdump $3-posits.txt
type L
wait 2
textdump $3-latest.txt
exit
EOS
}
script n2bbb "hello over kiss" a >a.txt
script n1aaa "hello from text" b >b.txt

# N1AAA on the KISS port, N2BBB on a text-mode TNC.
run_station a "kiss:tcp:127.0.0.1:$kport"
apid=$!
run_station b "tcp:127.0.0.1:$tport"
bpid=$!
wait "$apid" || fail "N1AAA failed" a.out
wait "$bpid" || fail "N2BBB failed" b.out
for f in a.out b.out sim.out; do grep -q "runtime error" "$f" && fail "$f reports undefined behaviour" "$f"; done

on() { grep -qE "^[0-9:]{8} $1"$'\r?$' channel.log || fail "not on the channel: $1" channel.log; }
# Both positions and beacons went out with their path; the KISS station's through its modem.
on "N1AAA>ZOLT,RELAY:@[0-9]{6}/3858.80N/07628.80W-.*"
on "N2BBB>ZOLT,RELAY:@[0-9]{6}/3858.80N/07628.80W-.*"
on "N1AAA>ZOLT,RELAY:@201200/ZOLT 6.0 on line."
on "N2BBB>ZOLT,RELAY:@201200/ZOLT 6.0 on line."
on "N1AAA>ZOLT,RELAY:N2BBB    :hello over kiss\{1"
on "N2BBB>ZOLT,RELAY:N1AAA    :ack1"
on "N2BBB>ZOLT,RELAY:N1AAA    :hello from text\{1"
on "N1AAA>ZOLT,RELAY:N2BBB    :ack1"
grep -q "^kiss client 1: TXDELAY 30" sim.out || fail "the modem was not set up" sim.out

grep -q "^To N2BBB    \*ACK\*" a-traffic.txt || fail "N1AAA's message is not acknowledged" a-traffic.txt
grep -q "^Fm N2BBB    :hello from text" a-traffic.txt || fail "N1AAA did not get the message" a-traffic.txt
grep -q "^To N1AAA    \*ACK\*" b-traffic.txt || fail "N2BBB's message is not acknowledged" b-traffic.txt
grep -q "^Fm N1AAA    :hello over kiss" b-traffic.txt || fail "N2BBB did not get the message" b-traffic.txt
grep -q "^N2BBB" a-posits.txt || fail "N1AAA has no position of N2BBB" a-posits.txt
grep -q "^N1AAA" b-posits.txt || fail "N2BBB has no position of N1AAA" b-posits.txt
grep -q "^N2BBB .*ZOLT 6.0 on line\." a-latest.txt || fail "N1AAA has no beacon of N2BBB" a-latest.txt
grep -q "^N1AAA .*ZOLT 6.0 on line\." b-latest.txt || fail "N2BBB has no beacon of N1AAA" b-latest.txt
echo ok

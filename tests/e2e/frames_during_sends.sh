#!/usr/bin/env bash
# A replayed capture of 60 stations, one a second, reaches two stations on one tncsim, one on
# a KISS link and one on a text-mode TNC, while each sends all the time (the start-up beacon,
# then X every 2 s): the frames the TNC prints among its replies to the beacon's commands, or
# glued onto its prompts, are decoded too. Every station of the capture is in the backup.
set -eu
source "$(dirname "$0")/lib/steps.sh"
source "$(dirname "$0")/lib/stations.sh"

rate=10
start="2026-12-20 12:00:00"
station a N1AAA
station b N2BBB
for i in $(seq -w 1 60); do printf 'K1F%s>ZOLT,RELAY*:>Test Hill net %s\r\n' "$i" "$i"; done >c.cap

timeout 120 "$sim" --kiss-listen 0 --listen 0 --nodigi --replay c.cap --log channel.log \
    --clock-start "$start" --clock-rate $rate >sim.out 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    grep -q "^kiss listening" sim.out && grep -q "^listening" sim.out && break
    sleep 0.1
done
kport=$(sed -n 's/^kiss listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' sim.out)
tport=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' sim.out)
[ -n "$kport" ] && [ -n "$tport" ] || fail "tncsim did not listen" sim.out

{
    echo "wait 3"
    for _ in $(seq 40); do printf '%s\n' "type X" "wait 2"; done
    quit_station
    echo exit
} >a.txt
cp a.txt b.txt
run_station a "kiss:tcp:127.0.0.1:$kport"
apid=$!
run_station b "tcp:127.0.0.1:$tport"
bpid=$!
wait "$apid" || fail "N1AAA failed" a.out
wait "$bpid" || fail "N2BBB failed" b.out
for f in a.out b.out sim.out; do grep -q "runtime error" "$f" && fail "$f reports undefined behaviour" "$f"; done

[ "$(grep -c '^[0-9:]* K1F[0-9]*>ZOLT' channel.log)" = 60 ] || fail "the capture was not played" channel.log
[ "$(grep -c '^[0-9:]* N1AAA>' channel.log)" -ge 20 ] || fail "N1AAA did not keep sending" channel.log
[ "$(grep -c '^[0-9:]* N2BBB>' channel.log)" -ge 20 ] || fail "N2BBB did not keep sending" channel.log
for dir in a b; do
    [ -f "$dir/BAKS/BACKUP.BK" ] || fail "$dir wrote no backup" "$dir.out"
    missing=$(for i in $(seq -w 1 60); do
        grep -q "K1F$i .*Test Hill net $i" "$dir/BAKS/BACKUP.BK" || echo "K1F$i"
    done)
    [ -z "$missing" ] || fail "$dir lost $(echo $missing | wc -w) frames: $missing" "$dir/BAKS/BACKUP.BK"
done
echo ok

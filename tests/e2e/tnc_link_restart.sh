#!/usr/bin/env bash
# tncsim stopped and started again under two running stations, one on a KISS link and one on a
# text-mode TNC over tcp:. Each shows the outage, finds the TNC again, sets it up again (the
# restarted TNC knows no MYCALL and no path) and its next frames carry its own call and path.
set -eu
source "$(dirname "$0")/lib/stations.sh"

rate=10
start="2026-12-20 12:00:00"
station a N1AAA
station b N2BBB

# Free ports for both runs of tncsim.
read -r kport tport < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
tncsim() {  # tncsim RUN
    timeout 100 "$sim" --kiss-listen "$kport" --listen "$tport" --log "channel$1.log" \
        --clock-rate $rate >"sim$1.out" 2>&1 &
    simpid=$!
    pids+=($simpid)
    for _ in $(seq 50); do
        [ "$(grep -c "listening" "sim$1.out")" = 2 ] && return 0
        sleep 0.1
    done
    fail "tncsim did not listen" "sim$1.out"
}
tncsim 1

# The outage is looked at on the screen; then, long after the TNC is back, the end.
script() {
    cat <<EOS
wait 100
textdump $1-down.txt
wait 200
exit
EOS
}
script a >a.txt
script b >b.txt
# N1AAA on the KISS port, N2BBB on a text-mode TNC.
run_station a "kiss:tcp:127.0.0.1:$kport"
apid=$!
run_station b "tcp:127.0.0.1:$tport"
bpid=$!

for _ in $(seq 100); do
    grep -q "N1AAA>ZOLT,RELAY:@201200/" channel1.log 2>/dev/null &&
        grep -q "N2BBB>ZOLT,RELAY:@201200/" channel1.log && break
    sleep 0.1
done
grep -q "N2BBB>ZOLT,RELAY:@201200/" channel1.log || fail "no first beacons" channel1.log
kill "$simpid"
wait "$simpid" 2>/dev/null || true
for _ in $(seq 150); do
    [ -f a-down.txt ] && [ -f b-down.txt ] && break
    sleep 0.1
done
[ -f a-down.txt ] && [ -f b-down.txt ] || fail "the stations did not get to the outage" a.out
tncsim 2
wait "$apid" || fail "N1AAA failed" a.out
wait "$bpid" || fail "N2BBB failed" b.out
for f in a.out b.out; do grep -q "runtime error" "$f" && fail "$f reports undefined behaviour" "$f"; done

for s in a:N1AAA:kiss:tcp:127.0.0.1:$kport b:N2BBB:tcp:127.0.0.1:$tport; do
    dir=${s%%:*}
    rest=${s#*:}
    call=${rest%%:*}
    dev=${rest#*:}
    head -1 "$dir-down.txt" | grep -q " TNC link lost" || fail "$call does not show the outage" "$dir-down.txt"
    sed -n 25p "$dir-down.txt" | grep -qF "TNC link lost (COM1 $dev: connection closed)" ||
        fail "$call does not say which link was lost" "$dir-down.txt"
    grep -qF "zolt: TNC link lost (COM1 $dev: connection closed); trying again" \
        "$dir.out" || fail "$call did not report the outage" "$dir.out"
    [ "$(grep -c "zolt: TNC link" "$dir.out")" = 2 ] || fail "$call reported more than twice" "$dir.out"
    grep -qF "zolt: TNC link restored (COM1 $dev)" "$dir.out" || fail "$call did not reconnect" "$dir.out"
    # The restarted tncsim heard it under its own call and path, never as NOCALL or to CQ.
    grep -qE "^[0-9:]{8} $call>ZOLT,RELAY:" channel2.log || fail "$call sent nothing after the restart" channel2.log
done
grep -q "NOCALL\|>CQ" channel2.log && fail "a frame with the TNC's defaults" channel2.log
grep -q "^kiss client 1: TXDELAY 30" sim2.out || fail "the restarted modem was not set up" sim2.out
echo ok

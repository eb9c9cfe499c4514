#!/usr/bin/env bash
# The test server stops and starts again under a running station: the station shows the
# outage, connects again by itself, logs in again, and its next reports go out once each,
# none of them twice after the restore.
set -eu
source "$(dirname "$0")/lib/stations.sh"
netsim="$ZOLT_BINARY_DIR/netsim"

rate=10
start="2026-12-20 12:00:00"
station a N1AAA

serve() {
    timeout 120 "$netsim" --listen "$1" --call TESTHUB --log "$2" >"$2.out" 2>&1 &
    server=$!
    pids+=($server)
    for _ in $(seq 50); do grep -qs "^listening" "$2.out" && break; sleep 0.1; done
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$2.out")
    [ -n "$port" ] || fail "netsim did not listen" "$2.out"
}
serve 0 first.log

cat >a.txt <<EOS
wait 250
textdump a-screen.txt
exit
EOS
run_station a "net:127.0.0.1:$port"
apid=$!
sleep 6
kill "$server"
wait "$server" || true
sleep 5
serve "$port" second.log
wait "$apid" || fail "the station failed" a.out
grep -q "runtime error" a.out && fail "the station reports undefined behaviour" a.out

grep -q "TNC link lost (COM1 net:127.0.0.1:$port: connection closed)" a.out || fail "the outage is not shown" a.out
grep -q "TNC link restored (COM1 net:127.0.0.1:$port)" a.out || fail "no restore" a.out
[ "$(grep -c "TNC link lost" a.out)" = 1 ] || fail "the outage was shown more than once" a.out
grep -q "N1AAA verified" first.log || fail "no first log-in" first.log
grep -q "N1AAA verified" second.log || fail "no log-in after the restart" second.log
grep -q "packet N1AAA>ZOLT,TCPIP\*:@[0-9]*/" second.log || fail "nothing sent after the restore" second.log
# Nothing held during the outage goes out twice: no packet repeats within the same second.
dups=$(grep " packet " second.log | sort | uniq -d)
[ -z "$dups" ] || fail "sent twice: $dups" second.log
echo ok

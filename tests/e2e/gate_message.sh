#!/usr/bin/env bash
# A gate between the simulated channel and the test server: N1AAA on the air and N3CCC on the
# server exchange acknowledged messages through N5GGG, which has its TNC on the channel and
# --gate on the server. The server log shows what the gate brought from the air with
# qAR,N5GGG; the channel shows the gate's third-party packets.
set -eu
source "$(dirname "$0")/lib/stations.sh"
netsim="$ZOLT_BINARY_DIR/netsim"

rate=10
start="2026-12-20 12:00:00"
for s in a:N1AAA g:N5GGG c:N3CCC; do station "${s%%:*}" "${s##*:}"; done

timeout 120 "$netsim" --listen 0 --call TESTHUB --log server.log >server.out 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -qs "^listening" server.out && break; sleep 0.1; done
nport=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' server.out)
[ -n "$nport" ] || fail "netsim did not listen" server.out
start_channel --listen 0 --listen 0

script() {
    echo "wait $1"
    [ -n "$2" ] && printf 'type S\nwait 1\ntype %s\nkey ENTER\nwait 1\ntype %s\nkey ENTER\n' "$2" "$3"
    cat <<EOS
wait 150
textdump $4-traffic.txt
exit
EOS
}
script 40 n3ccc "hello from the air" a >a.txt
script 5 "" "" g >g.txt
script 80 n1aaa "hello from the net" c >c.txt

run_station g "tcp:127.0.0.1:${ports[1]}" --gate "net:127.0.0.1:$nport"
gpid=$!
sleep 1
run_station a "tcp:127.0.0.1:${ports[0]}"
apid=$!
run_station c "net:127.0.0.1:$nport"
cpid=$!
for p in a:$apid g:$gpid c:$cpid; do
    wait "${p##*:}" || fail "station ${p%%:*} failed" "${p%%:*}.out"
done

grep -q "N5GGG verified" server.log || fail "the gate was not verified" server.log
grep -q "packet N1AAA>ZOLT.*,qAR,N5GGG:N3CCC    :hello from the air{1" server.log ||
    fail "the air station's message did not reach the server through the gate" server.log
grep -q "packet N1AAA>ZOLT.*,qAR,N5GGG:N3CCC    :ack1" server.log ||
    fail "the air station's ack did not reach the server" server.log
grep -q "N5GGG>.*:}N3CCC>ZOLT,TCPIP,N5GGG\*:N1AAA    :ack1" channel.log ||
    fail "the net station's ack did not go to the air in the third-party form" channel.log
grep -q "N5GGG>.*:}N3CCC>ZOLT,TCPIP,N5GGG\*:N1AAA    :hello from the net{1" channel.log ||
    fail "the net station's message did not go to the air" channel.log
grep -q "^To N3CCC    \*ACK\*" a-traffic.txt || fail "N1AAA's message is not acknowledged" a-traffic.txt
grep -q "^To N1AAA    \*ACK\*" c-traffic.txt || fail "N3CCC's message is not acknowledged" c-traffic.txt
# Each went to the air once (its digipeated copy aside): the server's echoes and the copies
# heard back do not loop.
[ "$(grep -c "N5GGG>ZOLT,RELAY:}N3CCC>ZOLT,TCPIP,N5GGG\*:N1AAA    :ack1" channel.log)" -eq 1 ] ||
    fail "the ack went to the air more than once" channel.log
echo ok

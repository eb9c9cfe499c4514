#!/usr/bin/env bash
# Two gates on one simulated channel and one test server: N3CCC on the server sends a message
# to N1AAA on the air, whom both N5GGG and N6HHH hear. The message goes to the air once
# (its digipeated copy aside), N1AAA's ack reaches the server from one gate only, and
# N3CCC gets it once; neither gate passes the other's third-party packet back.
set -eu
source "$(dirname "$0")/lib/stations.sh"
netsim="$ZOLT_BINARY_DIR/netsim"

rate=10
start="2026-12-20 12:00:00"
for s in a:N1AAA g:N5GGG h:N6HHH c:N3CCC; do station "${s%%:*}" "${s##*:}"; done

timeout 120 "$netsim" --listen 0 --call TESTHUB --log server.log --clock-start "$start" \
    --clock-rate "$rate" --dupes 30 >server.out 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -qs "^listening" server.out && break; sleep 0.1; done
nport=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' server.out)
[ -n "$nport" ] || fail "netsim did not listen" server.out
start_channel --listen 0 --listen 0 --listen 0

script() {
    echo "wait $1"
    [ -n "$2" ] && printf 'type S\nwait 1\ntype %s\nkey ENTER\nwait 1\ntype %s\nkey ENTER\n' "$2" "$3"
    cat <<EOS
wait 150
textdump $4-traffic.txt
key Y
wait 1
textdump $4-gate.txt
exit
EOS
}
script 5 "" "" a >a.txt
script 5 "" "" g >g.txt
script 5 "" "" h >h.txt
script 80 n1aaa "hello from the net" c >c.txt

run_station g "tcp:127.0.0.1:${ports[1]}" --gate "net:127.0.0.1:$nport"
gpid=$!
run_station h "tcp:127.0.0.1:${ports[2]}" --gate "net:127.0.0.1:$nport"
hpid=$!
sleep 1
run_station a "tcp:127.0.0.1:${ports[0]}"
apid=$!
run_station c "net:127.0.0.1:$nport"
cpid=$!
for p in a:$apid g:$gpid h:$hpid c:$cpid; do
    wait "${p##*:}" || fail "station ${p%%:*} failed" "${p%%:*}.out"
done

for gate in N5GGG N6HHH; do
    grep -q "$gate verified" server.log || fail "$gate was not verified" server.log
done
# Each gate heard N1AAA, so the server had the message for both.
grep -q "qAR,N5GGG:" server.log && grep -q "qAR,N6HHH:" server.log ||
    fail "not both gates passed packets from the air" server.log
# What the gates put on the air, without the digipeated copies (RELAY*): the message and
# its sender's position once each, from the gate that listens the shorter time (N6HHH).
for text in "N1AAA    :hello from the net{1" "/3858.80N/07628.80W-"; do
    sent=$(grep -F ":}N3CCC>ZOLT,TCPIP,N" channel.log | grep -F "$text" | grep -vc "RELAY\*" || true)
    [ "$sent" -eq 1 ] || fail "\"$text\" went to the air $sent times" channel.log
done
grep -q "^Fm N3CCC    :hello from the net" a-traffic.txt || fail "N1AAA did not get the message" a-traffic.txt
grep -q "^on air already  *0  *2 *$" g-gate.txt ||
    fail "N5GGG did not drop what N6HHH sent before it" g-gate.txt
# Neither gate passes a third-party packet to the server, the other's or its own.
! grep -q "packet [^ ]*:}" server.log || fail "a third-party packet went to the server" server.log
# Both gates bring each ack N1AAA sends; the server takes one, so each reaches N3CCC once
# (N1AAA acks the digipeated copy again 30 s later, as it does every duplicate).
taken=$(awk '/duplicate: dropped/ { t = ""; next } t != "" { print t; t = "" }
    /packet N1AAA>ZOLT[^ ]*,qAR,N[56][GH][GH][GH]:N3CCC    :ack1$/ { t = $1 }
    END { if (t != "") print t }' server.log)
[ -n "$taken" ] || fail "N1AAA's ack did not reach the server" server.log
prev=-100
for t in $taken; do
    now=$(secs "$t")
    [ $((now - prev)) -ge 30 ] || fail "N1AAA's ack reached N3CCC twice at $t" server.log
    prev=$now
done
# Row 1 of a gate shows its server link beside the TNC's for good; a station without a gate
# has no such field.
for d in g h; do
    [ "$(head -1 $d-traffic.txt | cut -c46-50)" = "GATE*" ] || fail "row 1 of $d shows no verified gate" $d-traffic.txt
done
! head -1 a-traffic.txt | grep -q GATE || fail "row 1 of N1AAA shows a gate" a-traffic.txt
grep -q "^To N1AAA    \*ACK\*" c-traffic.txt || fail "N3CCC's message is not acknowledged" c-traffic.txt
echo ok

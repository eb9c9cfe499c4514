#!/usr/bin/env bash
# Stations on the test server instead of a TNC: N1AAA logs in with its computed pass code,
# N3CCC likewise, N2BBB receive-only and N4DDD with a wrong pass code. N1AAA's beacon reaches
# the others, N1AAA and N3CCC exchange messages that are acknowledged, N2BBB shows both of
# them and sends nothing, and N4DDD is told it is unverified.
set -eu
source "$(dirname "$0")/lib/stations.sh"
netsim="$ZOLT_BINARY_DIR/netsim"

rate=10
start="2026-12-20 12:00:00"
for s in a:N1AAA b:N2BBB c:N3CCC d:N4DDD; do station "${s%%:*}" "${s##*:}"; done

timeout 120 "$netsim" --listen 0 --call TESTHUB --log server.log >server.out 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -qs "^listening" server.out && break; sleep 0.1; done
port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' server.out)
[ -n "$port" ] || fail "netsim did not listen" server.out

# Each sends one message (when given a call), then looks at its screens.
script() {
    echo "wait 20"
    [ -n "$1" ] && printf 'type S\nwait 1\ntype %s\nkey ENTER\nwait 1\ntype %s\nkey ENTER\n' "$1" "$2"
    cat <<EOS
wait 60
textdump $3-traffic.txt
type L
wait 2
textdump $3-latest.txt
exit
EOS
}
script n3ccc "hello over the net" a >a.txt
script n1aaa "hello back" c >c.txt
script "" "" b >b.txt
script n1aaa "not going" d >d.txt

run_station a "net:127.0.0.1:$port"
apid=$!
run_station c "net:127.0.0.1:$port"
cpid=$!
run_station b "net:127.0.0.1:$port,pass=-1"
bpid=$!
code=$("$netsim" --pass-code N4DDD)
run_station d "net:127.0.0.1:$port,pass=$(( (code + 1) % 32768 ))"
dpid=$!
for p in a:$apid b:$bpid c:$cpid d:$dpid; do
    wait "${p##*:}" || fail "station ${p%%:*} failed" "${p%%:*}.out"
done
for f in a.out b.out c.out d.out; do
    grep -q "runtime error" "$f" && fail "$f reports undefined behaviour" "$f"
done

# The log-ins: verified with the computed code, the others not, and no code in the log.
grep -q "N1AAA verified" server.log || fail "N1AAA was not verified" server.log
grep -q "N3CCC verified" server.log || fail "N3CCC was not verified" server.log
grep -q "N2BBB unverified" server.log || fail "N2BBB was not unverified" server.log
grep -q "N4DDD unverified" server.log || fail "N4DDD was not unverified" server.log
grep -q "user N1AAA pass \*\*\*\*\* vers ZOLT $ZOLT_VERSION filter r/38.98/-76.48/" server.log ||
    fail "N1AAA's log-in line" server.log
grep -q "pass $("$netsim" --pass-code N1AAA)" server.log a.out && fail "a pass code in the clear"

client() { sed -n "s/.* client \([0-9]*\) user $1 .*/\1/p" server.log | head -1; }
sent() { grep -E "client $(client "$1") packet $1>ZOLT,TCPIP\*:$2"$ server.log >/dev/null ||
    fail "$1 did not send $2" server.log; }
sent N1AAA "@[0-9]{6}/ZOLT 6.0 on line\."
sent N1AAA "@[0-9]{6}/3858.80N/07628.80W-.*"
sent N1AAA "N3CCC    :hello over the net\{1"
sent N3CCC "N1AAA    :ack1"
sent N3CCC "N1AAA    :hello back\{1"
sent N1AAA "N3CCC    :ack1"
for call in N2BBB N4DDD; do
    ! grep -q "client $(client $call) packet" server.log || fail "$call sent packets" server.log
done
# Each message went out no more often than its retries: acknowledged after the first.
[ "$(grep -c "packet N1AAA>ZOLT,TCPIP\*:N3CCC    :hello over the net" server.log)" -le 2 ] ||
    fail "N1AAA's message went out again after its ack" server.log

grep -q "^To N3CCC    \*ACK\*" a-traffic.txt || fail "N1AAA's message is not acknowledged" a-traffic.txt
grep -q "^Fm N3CCC    :hello back" a-traffic.txt || fail "N1AAA did not get the message" a-traffic.txt
grep -q "^To N1AAA    \*ACK\*" c-traffic.txt || fail "N3CCC's message is not acknowledged" c-traffic.txt
grep -q "^N1AAA .*ZOLT 6.0 on line\." c-latest.txt || fail "N3CCC has no beacon of N1AAA" c-latest.txt
for call in N1AAA N3CCC; do
    grep -q "^$call " b-latest.txt || fail "the receive-only station does not show $call" b-latest.txt
done
# Its own line only: the server's echoes of its packets are no station heard.
[ "$(grep -c "^N1AAA " a-latest.txt)" = 1 ] || fail "N1AAA took its own echo for a station" a-latest.txt
grep -q "NET receive-only" b-latest.txt || fail "row 1 does not show receive-only" b-latest.txt
grep -q "did not verify the pass code of N4DDD" d.out || fail "N4DDD is not told" d.out
grep -q "NET receive-only: not sent" d.out || fail "N4DDD's withheld message is not shown" d.out
echo ok

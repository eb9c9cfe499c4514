#!/usr/bin/env bash
# Two stations on KISS ports of one tncsim channel (N1AAA, N2BBB, in the station's terminal
# mode) and a text-mode TNC of the same channel (N3CCC, driven over its TCP port): each
# connects to each, both ways, says a line that the other gets, and disconnects.
set -u
source "$(dirname "$0")/lib/stations.sh"
rate=10
start="2026-12-20 12:00:00"
station a N1AAA
station b N2BBB

timeout 150 "$sim" --kiss-listen 0 --kiss-listen 0 --listen 0:N3CCC --log channel.log \
    --clock-start "$start" --clock-rate $rate >sim.out 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [ "$(grep -c '^kiss listening' sim.out)" -ge 2 ] && grep -q '^listening' sim.out && break
    sleep 0.1
done
mapfile -t kports < <(sed -n 's/^kiss listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' sim.out)
tport=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' sim.out)
[ "${#kports[@]}" -ge 2 ] && [ -n "$tport" ] || fail "tncsim did not listen" sim.out

# Six turns of 70 s of the stations' clock from 40 s on: N1AAA calls N2BBB, then N3CCC; N2BBB
# calls N1AAA, then N3CCC; N3CCC calls N1AAA, then N2BBB. In its own turn a station calls,
# says its line 25 s later and leaves 20 s after that; at the end of every turn each station
# looks at its screen and presses Enter (which keeps the terminal from its idle limit).
calls=(N1AAA:N2BBB N1AAA:N3CCC N2BBB:N1AAA N2BBB:N3CCC N3CCC:N1AAA N3CCC:N2BBB)
script() {  # script CALL NAME
    echo "wait 30"
    echo "type O"
    echo "type C"
    echo "type T"
    echo "wait 10"
    for turn in 0 1 2 3 4 5; do
        from=${calls[$turn]%:*} to=${calls[$turn]#*:}
        if [ "$from" = "$1" ]; then
            printf 'type C %s\nkey ENTER\nwait 25\ntype hello from %s\nkey ENTER\nwait 20\n' "$to" "$1"
            printf 'key CTRL-C\nwait 1\ntype D\nkey ENTER\nwait 19\n'
        else
            echo "wait 65"
        fi
        echo "textdump $2-$turn.txt"
        echo "wait 3"
        echo "key ENTER"
        echo "wait 2"
    done
    echo "key ESC"
    echo "wait 5"
    echo "exit"
}
script N1AAA a >a.txt
script N2BBB b >b.txt

began=$(date +%s.%N)
run_station a "kiss:tcp:127.0.0.1:${kports[0]}"
apid=$!
run_station b "kiss:tcp:127.0.0.1:${kports[1]}"
bpid=$!

# The text-mode station keeps to the same turns on the real clock (a tenth of the stations'),
# counted from their start.
timeout 100 python3 - "$tport" $rate "$began" >t.out 2>t.err <<'PY' &
import socket, sys, time
port, rate, begin = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
s = socket.create_connection(("127.0.0.1", port))
s.setblocking(False)
out = open("t-seen.txt", "wb")
def at(clock):  # until the stations' clock shows `clock`, keeping what the TNC prints
    while time.time() < begin + clock / rate:
        try:
            data = s.recv(4096)
            if data:
                out.write(data); out.flush()
        except BlockingIOError:
            pass
        time.sleep(0.02)
def say(text):
    s.sendall(text.encode() + b"\r")
at(1)
say("\x03Echo off")
callees = {4: "N1AAA", 5: "N2BBB"}
for turn in range(6):
    start = 40 + 70 * turn
    at(start - 12)  # in the quiet between two turns
    out.write(b"\r=== turn %d\r" % turn)  # where each turn's text starts
    if turn in callees:
        at(start)
        say("C " + callees[turn])
        at(start + 25); say("hello from N3CCC")
        at(start + 45); say("\x03D")
at(40 + 70 * 6 + 10)
PY
tpid=$!
pids+=($tpid)
wait "$apid" || fail "N1AAA failed" a.out
wait "$bpid" || fail "N2BBB failed" b.out
wait "$tpid" || fail "the text-mode station failed" t.err
for f in a.out b.out sim.out; do grep -q "runtime error" "$f" && fail "$f reports undefined behaviour" "$f"; done
tr '\r' '\n' <t-seen.txt >t-all.txt

# What a station saw in a turn: its screen at the turn's end, the text station's stream from
# the turn's start to the next.
seen() {  # seen CALL TURN
    case $1 in
        N1AAA) cat "a-$2.txt" ;;
        N2BBB) cat "b-$2.txt" ;;
        N3CCC) sed -n "/^=== turn $2\$/,/^=== turn/p" t-all.txt ;;
    esac
}
for turn in 0 1 2 3 4 5; do
    from=${calls[$turn]%:*} to=${calls[$turn]#*:}
    seen "$from" $turn | grep -q "\*\*\* CONNECTED to $to" ||
        fail "$from did not get connected to $to" <(seen "$from" $turn)
    seen "$to" $turn | grep -q "\*\*\* CONNECTED to $from" ||
        fail "$to was not told of $from's call" <(seen "$to" $turn)
    seen "$to" $turn | grep -q "^hello from $from" ||
        fail "$to did not get $from's line" <(seen "$to" $turn)
    seen "$to" $turn | grep -q "\*\*\* DISCONNECTED" ||
        fail "$to was not told that $from left" <(seen "$to" $turn)
done
# The text station took calls over the air from both KISS stations.
grep -qE "^[0-9:]{8} N1AAA>N3CCC:" channel.log || fail "no frame of N1AAA to N3CCC" channel.log
grep -qE "^[0-9:]{8} N3CCC>N2BBB:" channel.log || fail "no frame of N3CCC to N2BBB" channel.log
echo ok

#!/usr/bin/env bash
# A user's station and the weather node, each on a KISS port of one tncsim channel that loses
# a fifth of its frames (relays too): in the station's terminal mode the user connects to the
# node through the channel's digipeater ("C N0WX VIA KB3DGA"), asks //WX, gets the whole answer
# in order and disconnects. The connection's frames went through the digipeater.
set -u
source "$(dirname "$0")/lib/stations.sh"
kelvo="$ZOLT_BINARY_DIR/kelvo"
[ -x "$kelvo" ] || { echo "SKIP: $kelvo is not built"; exit 0; }
rate=10
start="2026-12-20 12:00:00"
station u W1USR

timeout 200 "$sim" --kiss-listen 0 --kiss-listen 0 --drop 20 --seed 7 --log channel.log \
    --clock-start "$start" --clock-rate $rate >sim.out 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [ "$(grep -c '^kiss listening' sim.out)" -ge 2 ] && break
    sleep 0.1
done
mapfile -t kports < <(sed -n 's/^kiss listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' sim.out)
[ "${#kports[@]}" -ge 2 ] || fail "tncsim did not listen" sim.out

mkdir node
printf '"COM1","9600","4903.50N","07201.75W",56,2,"WX.LOG"\r\n' >node/WX.CFG
printf 'wait 3000\n' >node.txt
(cd node && exec timeout 200 "$kelvo" --headless \
    --com1 "kiss:tcp:127.0.0.1:${kports[0]},call=N0WX,dest=ZOLT,via=RELAY" \
    --com2 "sim-wx:temp=45,wind=5,dir=4" --script ../node.txt --clock-start "$start" \
    --clock-rate $rate >../node.out 2>&1) &
pids+=($!)

# Terminal mode (OPERATIONS, COMM, T); each wait leaves the lossy link ample retries, and a
# key comes well inside the terminal's four idle minutes.
cat >u.txt <<'EOS'
wait 30
type O
type C
type T
wait 3
type C N0WX VIA KB3DGA
key ENTER
wait 150
textdump u-connected.txt
type //WX
key ENTER
wait 200
textdump u-wx.txt
key CTRL-C
wait 2
type D
key ENTER
wait 150
textdump u-bye.txt
key ESC
wait 5
exit
EOS
run_station u "kiss:tcp:127.0.0.1:${kports[1]}"
upid=$!
wait "$upid" || fail "the user's station failed" u.out
for f in u.out node.out sim.out; do
    grep -q "runtime error" "$f" && fail "$f reports undefined behaviour" "$f"
done

grep -q "\*\*\* CONNECTED to N0WX" u-connected.txt || fail "the user did not get connected" u-connected.txt
# The answer, whole and in order, after the connection (screen lines are padded to 80).
sed 's/ *$//' u-wx.txt >u-wx-lines.txt
awk '/\*\*\* CONNECTED to N0WX/ { c = 1 }
     c && /^Standby for weather \.\.\.$/ { s = NR }
     s && /^CURRENT:  Wind  E  at 5 MPH  .*Temp 45 F at [0-9][0-9]:[0-9][0-9]$/ { w = NR }
     w && / HI 45 F at [0-9][0-9]:[0-9][0-9]$/ { h = NR }
     h && /^ *LO 45 F at [0-9][0-9]:[0-9][0-9]$/ { l = NR }
     l && /^Rain Past 24 hrs: .*Ver 4\.5e$/ { r = NR }
     END { exit !(s && w == s + 1 && h == w + 1 && l == h + 1 && r == l + 1) }' u-wx-lines.txt ||
    fail "the //WX answer is not whole and in order" u-wx.txt
grep -q "\*\*\* DISCONNECTED" u-bye.txt || fail "the user did not get disconnected" u-bye.txt

# The connect request and the data went through the digipeater, whose copies are marked.
grep -qE "^[0-9:]{8} W1USR>N0WX,KB3DGA\*:" channel.log || fail "no relayed frame of the connection" channel.log
grep -qE "^[0-9:]{8} N0WX>W1USR,KB3DGA\*:CURRENT:" channel.log || fail "no relayed weather line" channel.log
echo ok

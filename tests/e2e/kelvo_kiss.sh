#!/usr/bin/env bash
# The weather node on a KISS link: started while nothing listens (the TNC is reported as not
# reachable and looked for), it finds tncsim's KISS port when it comes, beacons under the calls
# of its device options, survives a restart of tncsim and beacons again.
set -u
. "$(dirname "$0")/lib/node.sh"
fail() {
    echo "FAIL: $*"
    echo "--- channel:"; cat "$work/channel.log" 2>/dev/null
    echo "--- tncsim:"; cat "$work/tncsim.out" 2>/dev/null
    echo "--- screen:"; cat "$work/screen.txt" 2>/dev/null
    echo "--- kelvo:"; cat "$work/kelvo.err" 2>/dev/null
    exit 1
}
count() { grep -ca -- "$1" "$2" 2>/dev/null || true; }

# A port where nothing listens yet.
kport=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
tncsim() {
    "$BIN/tncsim" --kiss-listen "$kport" --log "$work/channel.log" >>"$work/tncsim.out" 2>&1 &
    sim=$!
    pids+=($sim)
}

"$BIN/sim-wx" --listen 0 --temp 45 --wind 5 --dir 4 >"$work/simwx.out" 2>&1 &
pids+=($!)
await "listening on port" 5 "$work/simwx.out" || fail "sim-wx did not start"
wxPort=$(grep -o 'port [0-9]*' "$work/simwx.out" | cut -d' ' -f2)

mkdir "$work/node"
printf '"COM1","9600","4903.50N","07201.75W",56,2,"WX.LOG"\r\n' >"$work/node/WX.CFG"
cat >"$work/script.txt" <<SCRIPT
wait 6
key ALT-T
wait 14
key ALT-T
wait 3
textdump $work/screen.txt
key ALT-Q
type y
key ENTER
SCRIPT
(cd "$work/node" && exec timeout 60 "$BIN/kelvo" --headless \
    --com1 "kiss:tcp:127.0.0.1:$kport,call=N0WX,dest=ZOLT,via=RELAY" \
    --com2 "tcp:127.0.0.1:$wxPort" --script "$work/script.txt" >"$work/kelvo.out" 2>"$work/kelvo.err") &
kelvo=$!
pids+=($kelvo)

await "TNC not reachable (COM1 kiss:tcp:127.0.0.1:$kport: Connection refused); trying again" 5 \
    "$work/kelvo.err" || fail "the missing TNC was not reported"
tncsim
await "TNC link restored (COM1 kiss:tcp:127.0.0.1:$kport)" 8 "$work/kelvo.err" ||
    fail "the node did not find the modem"
await "kiss client 1: TXDELAY 30" 3 "$work/tncsim.out" || fail "the modem was not set up"
beacon='N0WX>ZOLT,RELAY:@[0-9]\{6\}/4903.50N/07201.75W_090/005/T045'
await "$beacon" 10 "$work/channel.log" || fail "no weather beacon on the channel"

# The modem goes away and comes back on the same port.
kill "$sim"
wait "$sim" 2>/dev/null
await "TNC link lost (COM1 kiss:tcp:127.0.0.1:$kport: connection closed)" 5 \
    "$work/kelvo.err" || fail "the lost link was not reported"
sleep 1
tncsim
for _ in $(seq 100); do
    [ "$(count "TNC link restored" "$work/kelvo.err")" -ge 2 ] && break
    sleep 0.1
done
[ "$(count "TNC link restored" "$work/kelvo.err")" -ge 2 ] || fail "the link did not come back"
await "kiss client 1: SLOTTIME 10" 3 "$work/tncsim.out" || fail "the new modem was not set up"
for _ in $(seq 150); do
    [ "$(count "$beacon" "$work/channel.log")" -ge 2 ] && break
    sleep 0.1
done
[ "$(count "$beacon" "$work/channel.log")" -ge 2 ] || fail "no beacon after the restart"

wait "$kelvo"
status=$?
[ "$status" -eq 0 ] || fail "kelvo ended with $status"
grep -q "TNC link restored" "$work/screen.txt" || fail "the screen does not show the restore"
grep -q "runtime error" "$work/kelvo.err" && fail "undefined behaviour"
echo "PASS"

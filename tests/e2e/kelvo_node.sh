#!/usr/bin/env bash
# The weather node on a simulated channel: sim-wx on COM2, a simulated TNC on COM1. A user
# connects from a second TNC, asks "//WX", toggles the beacon and leaves with "//bye"; the
# node's beacon must be on the channel as a weather report.
set -u
. "$(dirname "$0")/lib/node.sh"
fail() {
    echo "FAIL: $*"
    echo "--- user saw:"; cat "$work/user.out" 2>/dev/null | tr '\r' '\n'
    echo "--- channel:"; cat "$work/channel.log" 2>/dev/null
    echo "--- screen:"; cat "$work/screen.txt" 2>/dev/null
    echo "--- kelvo:"; cat "$work/kelvo.err" 2>/dev/null
    exit 1
}
start_channel --temp -5 --day-rain 0.5 --wind 12 --dir 0

mkdir "$work/node"
printf '"COM1","1200","4903.50N","07201.75W",56,2,"WX.LOG"\r\n' >"$work/node/WX.CFG"
cat >"$work/script.txt" <<SCRIPT
wait 4
key ALT-T
wait 22
textdump $work/screen.txt
key ALT-Q
type y
key ENTER
SCRIPT
(cd "$work/node" && exec timeout 50 "$BIN/kelvo" --headless --com1 "tcp:127.0.0.1:${tncPorts[0]}" \
    --com2 "tcp:127.0.0.1:$wxPort" --script "$work/script.txt" >"$work/kelvo.out" 2>"$work/kelvo.err") &
kelvo=$!
pids+=($kelvo)

# The beacon from ALT-T: temperature -5 and half an inch of rain, wind from the north.
await "N0WX>.*:@[0-9]\{6\}/4903.50N/07201.75W_360/012/T0-5/R0.5_WxStn" 15 "$work/channel.log" ||
    fail "no weather beacon on the channel"

exec 3<>"/dev/tcp/127.0.0.1/${tncPorts[1]}" || fail "cannot reach the user's TNC"
cat <&3 >"$work/user.out" &
pids+=($!)
printf 'C N0WX\r' >&3
await "CONNECTED to N0WX" 5 "$work/user.out" || fail "the user could not connect"
sleep 0.5
printf '//WX\r' >&3
await "Ver 4.5e" 8 "$work/user.out" || fail "no answer to //WX"
out=$(tr '\r' '\n' <"$work/user.out")
grep -q "^Standby for weather \.\.\.$" <<<"$out" || fail "no standby line"
grep -q "^CURRENT:  Wind  N  at 12 MPH               Temp-5 F at [0-9][0-9]:[0-9][0-9]$" <<<"$out" ||
    fail "wrong current weather line"
grep -q "^Rain Past 24 hrs: .5  inches   Month: 0  inches \*\*\*\*\*\*\*  Ver 4.5e$" <<<"$out" ||
    fail "wrong rain line"
printf '//beacon\r' >&3
await "60 MIN BEACON toggled" 5 "$work/user.out" || fail "//beacon not acknowledged"
printf '//bye\r' >&3
await "DISCONNECTED" 5 "$work/user.out" || fail "//bye did not disconnect"

wait "$kelvo"
status=$?
[ "$status" -eq 0 ] || fail "kelvo ended with $status"
grep -q "BEACON  60 min." "$work/screen.txt" || fail "status line does not show the hour beacon"
grep -q "Accesses: 1 " "$work/screen.txt" || fail "the access was not counted"
grep -q '^"Date' "$work/node/WX.DAT" 2>/dev/null ||
    fail "WX.DAT not saved at quit"
[ -s "$work/node/WX.LOG" ] || fail "no log written"
echo "PASS"

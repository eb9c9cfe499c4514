#!/usr/bin/env bash
# The weather node on a simulated channel: sim-wx on COM2, a simulated TNC on COM1. A user
# connects from a second TNC, asks "//WX", toggles the beacon and leaves with "//bye"; the
# node's beacon must be on the channel as a weather report.
set -u
BIN=$(cd "${ZOLT_BINARY_DIR:?}" && pwd)
for p in kelvo sim-wx tncsim; do
    if [ ! -x "$BIN/$p" ]; then
        echo "SKIP: $BIN/$p is not built"
        exit 0
    fi
done

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    exec 3>&- 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- user saw:"; cat "$work/user.out" 2>/dev/null | tr '\r' '\n'
    echo "--- channel:"; cat "$work/channel.log" 2>/dev/null
    echo "--- screen:"; cat "$work/screen.txt" 2>/dev/null
    echo "--- kelvo:"; cat "$work/kelvo.err" 2>/dev/null
    exit 1
}
# Waits up to $2 seconds for the pattern $1 in file $3.
await() {
    for _ in $(seq $(($2 * 10))); do
        grep -qa -- "$1" "$3" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

"$BIN/tncsim" --listen 0:N0WX --listen 0:W1USR --log "$work/channel.log" >"$work/tncsim.out" 2>&1 &
pids+=($!)
"$BIN/sim-wx" --listen 0 --temp -5 --day-rain 0.5 --wind 12 --dir 0 >"$work/simwx.out" 2>&1 &
pids+=($!)
await "listening on 127.0.0.1:[0-9]*" 5 "$work/tncsim.out" || fail "tncsim did not start"
await "W1USR\|listening.*listening" 1 "$work/tncsim.out"
sleep 0.3
await "listening on port" 5 "$work/simwx.out" || fail "sim-wx did not start"
mapfile -t tncPorts < <(grep -o '127.0.0.1:[0-9]*' "$work/tncsim.out" | cut -d: -f2)
[ "${#tncPorts[@]}" -ge 2 ] || fail "tncsim gave ${#tncPorts[@]} ports"
wxPort=$(grep -o 'port [0-9]*' "$work/simwx.out" | cut -d' ' -f2)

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

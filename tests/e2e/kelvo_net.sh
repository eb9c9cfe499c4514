#!/usr/bin/env bash
# The weather node on the test server: logged in under the call of its device options with
# the computed pass code, its weather beacon reaches the server as a packet; with a pass code
# the server does not take it sends nothing.
set -u
. "$(dirname "$0")/lib/node.sh"
fail() {
    echo "FAIL: $*"
    echo "--- server:"; cat "$work/server.log" 2>/dev/null
    echo "--- kelvo:"; cat "$work/kelvo.err" 2>/dev/null
    exit 1
}
[ -x "$BIN/netsim" ] || { echo "SKIP: netsim is not built"; exit 0; }

"$BIN/netsim" --listen 0 --call TESTHUB --log "$work/server.log" >"$work/netsim.out" 2>&1 &
pids+=($!)
"$BIN/sim-wx" --listen 0 --temp 45 --wind 5 --dir 4 >"$work/simwx.out" 2>&1 &
pids+=($!)
await "listening on 127.0.0.1" 5 "$work/netsim.out" || fail "netsim did not start"
await "listening on port" 5 "$work/simwx.out" || fail "sim-wx did not start"
port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/netsim.out")
wxPort=$(grep -o 'port [0-9]*' "$work/simwx.out" | cut -d' ' -f2)

# Runs the node with the pass option $1 (empty: computed) until it has beaconed once.
node() {
    rm -rf "$work/node"
    mkdir "$work/node"
    printf '"COM1","9600","4903.50N","07201.75W",56,2,"WX.LOG"\r\n' >"$work/node/WX.CFG"
    cat >"$work/script.txt" <<SCRIPT
wait 6
key ALT-T
wait 4
key ALT-Q
type y
key ENTER
SCRIPT
    (cd "$work/node" && exec timeout 60 "$BIN/kelvo" --headless \
        --com1 "net:127.0.0.1:$port,call=N0WX$1" --com2 "tcp:127.0.0.1:$wxPort" \
        --script "$work/script.txt" >"$work/kelvo.out" 2>"$work/kelvo.err")
    return $?
}

node "" || fail "kelvo ended with $?"
grep -q "N0WX verified" "$work/server.log" || fail "the node was not verified"
grep -q 'packet N0WX>ZOLT,TCPIP\*:@[0-9]\{6\}/4903.50N/07201.75W_090/005/T045' "$work/server.log" ||
    fail "no weather beacon at the server"

: >"$work/server.log"
node ",pass=1" || fail "kelvo ended with $?"
grep -q "N0WX unverified" "$work/server.log" || fail "the wrong code was verified"
grep -q "packet" "$work/server.log" && fail "an unverified node sent a packet"
echo ok

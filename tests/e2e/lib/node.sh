# Sourced by the scripts that run the weather node: the programs' folder, a work folder that
# goes at the end with every process in `pids`, await, and the simulated channel and weather
# station. Each script defines its own fail, which shows what it needs.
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
# Waits up to $2 seconds for the pattern $1 in file $3.
await() {
    for _ in $(seq $(($2 * 10))); do
        grep -qa -- "$1" "$3" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# tncsim with the node's TNC (N0WX) and a user's (W1USR), logging to channel.log, and sim-wx
# with the arguments given; sets tncPorts (node, user) and wxPort.
start_channel() {
    "$BIN/tncsim" --listen 0:N0WX --listen 0:W1USR --log "$work/channel.log" \
        >"$work/tncsim.out" 2>&1 &
    pids+=($!)
    "$BIN/sim-wx" --listen 0 "$@" >"$work/simwx.out" 2>&1 &
    pids+=($!)
    await "listening on 127.0.0.1:[0-9]*" 5 "$work/tncsim.out" || fail "tncsim did not start"
    await "W1USR\|listening.*listening" 1 "$work/tncsim.out"
    sleep 0.3
    await "listening on port" 5 "$work/simwx.out" || fail "sim-wx did not start"
    mapfile -t tncPorts < <(grep -o '127.0.0.1:[0-9]*' "$work/tncsim.out" | cut -d: -f2)
    [ "${#tncPorts[@]}" -ge 2 ] || fail "tncsim gave ${#tncPorts[@]} ports"
    wxPort=$(grep -o 'port [0-9]*' "$work/simwx.out" | cut -d' ' -f2)
}

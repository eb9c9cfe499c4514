# Sourced by the link tests: a station on a misbehaving device (lib/fault_device.py), its CPU
# time sampled from /proc while it runs, and the checks every such test makes.
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib/stations.sh"
device_py="$(dirname "${BASH_SOURCE[0]}")/fault_device.py"

# Starts a fault device playing PHASE...: fault_device NAME [--prompt] PHASE...; its port is
# then in $port. What the program sent it goes to NAME.rx, its phases to NAME.log.
fault_device() {
    local name=$1
    shift
    python3 "$device_py" --port-file "$name.port" --received "$name.rx" --log "$name.log" "$@" \
        >"$name.out" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -f "$name.port" ] && break
        sleep 0.05
    done
    [ -f "$name.port" ] || fail "the fault device did not listen" "$name.out"
    port=$(cat "$name.port")
}

# The program that `timeout` (started in the background as PID) runs: program_of PID.
program_of() {
    local child=""
    for _ in $(seq 100); do
        child=$(pgrep -P "$1" | head -1)
        [ -n "$child" ] && break
        sleep 0.02
    done
    [ -n "$child" ] || fail "no program under timeout $1"
    echo "$child"
}

# Samples the CPU time of PID (user + system, in clock ticks) every 0.25 s into FILE, with the
# seconds since the device started: sample_cpu PID FILE DEVICE-LOG.
sample_cpu() {
    local pid=$1 out=$2
    (
        while [ -r "/proc/$pid/stat" ]; do
            # Fields after the command name, which may hold blanks: utime is the 12th, stime the 13th.
            set -- $(sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null) || break
            [ $# -ge 13 ] || break
            echo "$(date +%s.%N) $((${12} + ${13}))"
            sleep 0.25
        done
    ) >"$out" &
    pids+=($!)
}

# The checks on what a run left: check_run NAME CPU-FILE
#  - in every quiet phase after a fault the program is back at the load of the first quiet
#    phase (at most a tenth of a processor more) from 2.5 s after the fault ended;
#  - nothing the device sent comes back: the program writes printable text, CR, LF and its
#    own Ctrl-C only, and none of the garbage.
check_run() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/check_run.py" "$1" "$2" "$(getconf CLK_TCK)"
}

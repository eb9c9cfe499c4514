#!/usr/bin/env bash
# The own station moved by its GPS, from each kind of source a user has: the simulated
# receiver (sim-gps), a recorded NMEA log on a pseudo-terminal as a receiver on a serial line
# would send it, and a receiver served by gpsd (Debian's gpsd, fed the same log by the gpsfake
# library of python3-gps). Each station's position reports on the simulated channel must
# carry its fixes. The gpsd part is skipped, with a message, when gpsd is not installed.
set -u
source "$(dirname "$0")/lib/stations.sh"
log="$ZOLT_SOURCE_DIR/tests/sensors/fixtures/receiver.nmea"
rate=10
start="2026-12-20 12:00:00"

# A station of the demo configuration with a GPS on COM2 and no position of its own yet (so
# every report on the channel comes from a fix): readings every 5 s, reports every 10 s.
gps_station() {
    station "$1" "$2"
    sed -i -e '1s|3858.80N/07628.80W|0000.00N/00000.00W|' -e '18s/.*/-1 /' -e '19s/.*/COM2:/' \
        -e '22s/.*/4800/' -e '27s/.*/ 5 /' -e '28s/.*/ 10 /' "$1/CFIG59d.ZLT"
    printf 'wait 100\nexit\n' >"$1.txt"
}

# Waits for the first line of FILE to be written and prints it: first_line FILE.
first_line() {
    for _ in $(seq 100); do
        [ -s "$1" ] && head -1 "$1" | grep -q . && break
        sleep 0.1
    done
    head -1 "$1"
}

start_channel --listen 0

# The recorded log on a pseudo-terminal, line by line, over and over.
python3 - "$log" >pty.out 2>&1 <<'PY' &
import fcntl, os, pty, sys, time, tty
master, slave = pty.openpty()
tty.setraw(slave)
fcntl.fcntl(master, fcntl.F_SETFL, fcntl.fcntl(master, fcntl.F_GETFL) | os.O_NONBLOCK)
print(os.ttyname(slave), flush=True)
lines = open(sys.argv[1], "rb").read().splitlines(keepends=True)
end = time.time() + 60
while time.time() < end:
    for line in lines:
        try:
            os.write(master, line)
        except BlockingIOError:
            pass  # nobody reads just now: the line is lost, as on a real serial line
        time.sleep(0.1)
PY
pids+=($!)
tty=$(first_line pty.out)
[ -c "$tty" ] || fail "no pseudo-terminal" pty.out

# gpsd with the log on a fake device of its own, on a free port; gpsd stops with the feeder.
gpsdPort=""
if [ -x /usr/sbin/gpsd ] && /usr/bin/python3 -c 'import gps.fake' 2>/dev/null; then
    # A line every 0.1 s, as a receiver paces them, not as fast as gpsd takes them.
    # Its control socket in the work folder, which goes at the end.
    PATH="$PATH:/usr/sbin" WRITE_PAD=0.1 TMPDIR="$PWD" /usr/bin/python3 - "$log" >gpsd.out 2>&1 <<'PY' &
import os, signal, sys, time
import gps.fake as gf
session = gf.TestSession(options="-b")
session.spawn()
# Stopped by the test: gpsd goes too, at once (the feed may be blocked writing to its device).
def stop(*_):
    session.cleanup()
    os._exit(0)
signal.signal(signal.SIGTERM, stop)
with open("gpsd.port", "w") as f:
    print(session.port, file=f)
deadline = time.time() + 60
session.set_predicate(lambda index, fake: time.time() < deadline)
session.gps_add(sys.argv[1])
session.run()
PY
    pids+=($!)
    gpsdPort=$(first_line gpsd.port)
    [[ "$gpsdPort" =~ ^[0-9]+$ ]] || fail "gpsd did not start" gpsd.out
else
    echo "SKIP gpsd: /usr/sbin/gpsd or python3-gps is not installed (make deps installs them)"
fi

zpids=()
for s in "simgps N1GPS sim-gps:speed=60" "pty N2GPS $tty" \
    ${gpsdPort:+"gpsd N3GPS gpsd:127.0.0.1:$gpsdPort"}; do
    read -r dir call device <<<"$s"
    gps_station "$dir" "$call"
    run_station "$dir" "tcp:127.0.0.1:${ports[0]}" --com2 "$device"
    zpids+=("${pids[-1]}")
done
for p in "${zpids[@]}"; do wait "$p" || fail "a station ended with an error" channel.log; done
for f in *.out; do grep -q "runtime error" "$f" && fail "$f reports undefined behaviour" "$f"; done

# The positions in a station's own reports on the channel, as sent (not digipeated).
positions() {
    grep -aE "^[0-9:]{8} $1>ZOLT,RELAY:@[0-9]{6}z" channel.log |
        grep -oE '[0-9]{4}\.[0-9]{2}N/[0-9]{5}\.[0-9]{2}W' | sort -u
}
check() {  # check CALL WHAT
    mapfile -t seen < <(positions "$1")
    [ "${#seen[@]}" -ge 2 ] || fail "$2: $1 reported ${#seen[@]} positions" channel.log
    for p in "${seen[@]}"; do
        lat=${p:0:7} lon=${p:9:8}
        [[ "$lat" > "3856.99" && "$lat" < "3900.80" && "$lon" > "07627.99" && "$lon" < "07631.00" ]] ||
            fail "$2: $1 reported $p, not near its receiver" channel.log
    done
}
check N1GPS "sim-gps"
check N2GPS "recorded log on a pseudo-terminal"
[ -n "$gpsdPort" ] && check N3GPS "gpsd"
echo ok

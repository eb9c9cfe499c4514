#!/usr/bin/env bash
# The own station moved by its GPS, from each kind of source a user has: the simulated
# receiver (sim-gps), a recorded NMEA log on a pseudo-terminal as a receiver on a serial line
# would send it, and a receiver served by gpsd (Debian's gpsd, fed the same log by the gpsfake
# library of python3-gps). Each station's position reports on the simulated channel must
# carry its fixes. The gpsd part is skipped, with a message, when gpsd is not installed.
set -u
bin="${ZOLT_BINARY_DIR:?}/zolt"
sim="$ZOLT_BINARY_DIR/tncsim"
share="${ZOLT_SOURCE_DIR:?}/data"
log="$ZOLT_SOURCE_DIR/tests/sensors/fixtures/receiver.nmea"
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $1"
    [ -n "${2:-}" ] && cat "$2"
    exit 1
}
# Relative paths only: an argument starting with "/" would be read as the configuration switch.
cd "$work"
rate=10
start="2026-12-20 12:00:00"

# A station of the demo configuration with a GPS on COM2 and no position of its own yet (so
# every report on the channel comes from a fix): readings every 5 s, reports every 10 s.
station() {
    mkdir -p "$1/BAKS" "$1/HSTS" "$1/LOGS"
    cp -r "$share/." "$1/"
    sed -e "1s|^N0DEMO    \(.\{15\}\)3858.80N/07628.80W|$(printf '%-10s' "$2")\10000.00N/00000.00W|" \
        -e "2s/^N0DEMO    /$(printf '%-10s' "$2")/" \
        -e '18s/.*/-1 /' -e '19s/.*/COM2:/' -e '22s/.*/4800/' -e '27s/.*/ 5 /' -e '28s/.*/ 10 /' \
        "$share/demo/CFIG59d.ZLT" >"$1/CFIG59d.ZLT"
}

timeout 120 "$sim" --listen 0 --log channel.log --clock-start "$start" --clock-rate $rate \
    >sim.out 2>&1 &
pids+=($!)
port=""
for _ in $(seq 50); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' sim.out)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || fail "tncsim did not listen" sim.out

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
        time.sleep(0.02)
PY
pids+=($!)
tty=""
for _ in $(seq 50); do
    tty=$(head -1 pty.out)
    [ -c "$tty" ] && break
    sleep 0.1
done
[ -c "$tty" ] || fail "no pseudo-terminal" pty.out

# gpsd with the log on a fake device of its own, on a free port; gpsd stops with the feeder.
gpsdPort=""
if [ -x /usr/sbin/gpsd ] && /usr/bin/python3 -c 'import gps.fake' 2>/dev/null; then
    PATH="$PATH:/usr/sbin" /usr/bin/python3 - "$log" >gpsd.out 2>&1 <<'PY' &
import sys, time
import gps.fake as gf
session = gf.TestSession(options="-b")
session.spawn()
print("gpsd port", session.port, flush=True)
deadline = time.time() + 60
session.set_predicate(lambda index, fake: time.time() < deadline)
session.gps_add(sys.argv[1])
session.run()
PY
    pids+=($!)
    for _ in $(seq 100); do
        gpsdPort=$(sed -n 's/^gpsd port \([0-9]*\)$/\1/p' gpsd.out)
        [ -n "$gpsdPort" ] && break
        sleep 0.1
    done
    [ -n "$gpsdPort" ] || fail "gpsd did not start" gpsd.out
else
    echo "SKIP gpsd: /usr/sbin/gpsd or python3-gps is not installed (make deps installs them)"
fi

printf 'wait 100\nexit\n' >script.txt
run() {  # run DIR CALL DEVICE
    station "$1" "$2"
    timeout 60 "$bin" --headless --data "$1" --com1 "tcp:127.0.0.1:$port" --com2 "$3" \
        --script script.txt --clock-start "$start" --clock-rate $rate </dev/null >"$1.out" 2>&1 &
    zpids+=($!)
    pids+=($!)
}
zpids=()
run simgps N1GPS "sim-gps:speed=60"
run pty N2GPS "$tty"
[ -n "$gpsdPort" ] && run gpsd N3GPS "gpsd:127.0.0.1:$gpsdPort"
for p in "${zpids[@]}"; do wait "$p" || fail "a station ended with an error" channel.log; done
for f in *.out; do grep -q "runtime error" "$f" && fail "$f reports undefined behaviour" "$f"; done

# Reports of a station: its own position reports on the channel, as sent (not digipeated).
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
        [ "$p" = "3900.00N/07700.00W" ] && fail "$2: the void fix moved $1" channel.log
    done
}
check N1GPS "sim-gps"
check N2GPS "recorded log on a pseudo-terminal"
[ -n "$gpsdPort" ] && check N3GPS "gpsd"
echo ok

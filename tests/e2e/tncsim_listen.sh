#!/usr/bin/env bash
# Two TCP clients on one tncsim channel: one hears what the other transmits, both connect,
# garbage does no harm, the log holds the frames, and SIGTERM ends the program.
set -euo pipefail
BIN=${ZOLT_BINARY_DIR:?}/tncsim
work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

timeout 50 "$BIN" --listen 0:N0AAA --listen 0 --log "$work/channel.log" \
    --clock-start "2026-12-20 12:00:00" >"$work/out" 2>&1 &
pid=$!
for _ in $(seq 50); do [ "$(grep -c listening "$work/out" || true)" -ge 2 ] && break; sleep 0.1; done
p1=$(sed -n 1p "$work/out" | sed 's/.*://')
p2=$(sed -n 2p "$work/out" | sed 's/.*://')

timeout 30 python3 - "$p1" "$p2" <<'PY'
import socket, sys, time

def conn(port):
    s = socket.create_connection(("127.0.0.1", int(port)), timeout=5)
    s.settimeout(0.2)
    return s

def wait_for(s, text, secs=5):
    got = b""
    end = time.time() + secs
    while time.time() < end:
        try:
            chunk = s.recv(65536)
            if not chunk:
                break
            got += chunk
        except socket.timeout:
            pass
        if text.encode() in got:
            return got.decode("latin-1")
    sys.exit("did not see %r in %r" % (text, got))

node, station = conn(sys.argv[1]), conn(sys.argv[2])
# The node's TNC kept its call from the command line; the station sets its own up.
node.sendall(b"\x03MYCALL\r")
wait_for(node, "MYCALL N0AAA")
station.sendall(b"\x03Echo off\rMYCALL KB3XYZ\rUN ZOLT VIA RELAY\rUN \r")
wait_for(station, "UNPROTO ZOLT VIA RELAY\r")
station.sendall(b"conv\r!3858.80N/07629.11W-on the air\r")
wait_for(node, "KB3XYZ>ZOLT,RELAY:!3858.80N/07629.11W-on the air")
wait_for(station, "KB3XYZ>ZOLT,RELAY*:!3858.80N/07629.11W-on the air")

noise = conn(sys.argv[2])
noise.sendall(bytes(range(256)) * 40 + b"x" * 5000 + b"\r")
noise.close()

station.sendall(b"\x03C N0AAA\r")
wait_for(station, "*** CONNECTED to N0AAA")
wait_for(node, "*** CONNECTED to KB3XYZ")
station.sendall(b"//WX\r")
wait_for(node, "//WX")
node.sendall(b"\x03\rD\r")
wait_for(station, "*** DISCONNECTED")
station.close()
node.close()
PY

grep -Eq '^12:0[0-9]:[0-9]{2} KB3XYZ>ZOLT,RELAY:!3858.80N/07629.11W-on the air' "$work/channel.log"
grep -q 'KB3XYZ>ZOLT,RELAY\*:' "$work/channel.log"
kill -TERM "$pid"
for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "tncsim did not end on SIGTERM"; exit 1; fi
wait "$pid" && status=0 || status=$?
[ "$status" = 0 ] || { echo "tncsim ended with $status"; exit 1; }
pid=""
echo ok

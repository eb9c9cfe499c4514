#!/usr/bin/env bash
# tncsim out of descriptors: with 32 allowed and more clients than fit, it does not spin on
# the listener that stays ready; a client that waits is taken as soon as another leaves.
set -euo pipefail
BIN=${ZOLT_BINARY_DIR:?}/tncsim
work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

(ulimit -n 32 && exec timeout 60 "$BIN" --listen 0:N0AAA >"$work/out" 2>"$work/err") &
pid=$!
for _ in $(seq 50); do grep -q listening "$work/out" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 1p "$work/out" | sed 's/.*://')
[ -n "$port" ] || { echo "tncsim did not start"; exit 1; }
tnc=$(pgrep -P "$pid" -x tncsim || echo "$pid")

timeout 40 python3 - "$port" "$tnc" <<'PY'
import os, socket, sys, time

port, pid = int(sys.argv[1]), sys.argv[2]

def cpu_ticks():
    fields = open("/proc/%s/stat" % pid).read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime

def answered(s):
    try:
        return b"MYCALL N0AAA" in s.recv(65536)
    except (BlockingIOError, socket.timeout, ConnectionError):
        return False

clients = []
for _ in range(40):
    s = socket.socket()
    s.setblocking(False)
    s.connect_ex(("127.0.0.1", port))
    clients.append(s)
time.sleep(1)
for s in clients:
    try:
        s.send(b"\x03MYCALL\r")
    except OSError:
        pass
time.sleep(1.5)
served = [s for s in clients if answered(s)]
waiting = [s for s in clients if s not in served]
if not served or not waiting:
    sys.exit("expected some clients served and some waiting: %d served" % len(served))

ticks = os.sysconf("SC_CLK_TCK")
before = cpu_ticks()
time.sleep(2)
used = (cpu_ticks() - before) / ticks
if used > 0.5:
    sys.exit("tncsim used %.2f s of CPU in 2 s while out of descriptors" % used)

for s in served[:3]:
    s.close()
deadline = time.time() + 5
while time.time() < deadline:
    if any(answered(s) for s in waiting):
        break
    time.sleep(0.1)
else:
    sys.exit("no waiting client was taken after others left")
PY
grep -q "cannot take a client" "$work/err" || { echo "no word on stderr"; cat "$work/err"; exit 1; }
echo ok

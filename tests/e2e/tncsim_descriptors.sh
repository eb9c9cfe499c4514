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

timeout 60 python3 - "$port" "$tnc" <<'PY'
import os, socket, sys, time

port, pid = int(sys.argv[1]), sys.argv[2]

def cpu_ticks():
    fields = open("/proc/%s/stat" % pid).read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime

got = {}

def answered(s, secs):
    end = time.time() + secs
    while b"MYCALL N0AAA" not in got.get(s, b""):
        left = end - time.time()
        if left <= 0:
            return False
        s.settimeout(left)
        try:
            got[s] = got.get(s, b"") + s.recv(65536)
        except socket.timeout:
            pass
    return True

# One client after the other, so that the listen queue never overflows: those that fit are
# answered at once, the next few wait in the queue.
served, waiting = [], []
while len(waiting) < 3 and len(served) < 100:
    s = socket.create_connection(("127.0.0.1", port), timeout=5)
    s.sendall(b"\x03MYCALL\r")
    (served if answered(s, 0.7) else waiting).append(s)
if not served or len(waiting) < 3:
    sys.exit("expected clients served and waiting: %d served" % len(served))

ticks = os.sysconf("SC_CLK_TCK")
before = cpu_ticks()
time.sleep(2)
used = (cpu_ticks() - before) / ticks
if used > 0.5:
    sys.exit("tncsim used %.2f s of CPU in 2 s while out of descriptors" % used)

for s in served[:3]:
    s.close()
for s in waiting:
    if not answered(s, 5):
        sys.exit("a waiting client was not taken after others left")
PY
grep -q "cannot take a client" "$work/err" || { echo "no word on stderr"; cat "$work/err"; exit 1; }
echo ok

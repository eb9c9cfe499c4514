#!/usr/bin/env bash
# A capture replayed by tncsim reaches a TNC on a pseudo-terminal, with its spacing kept
# (on a fast clock), and the frames come out in the AEA form when asked.
set -euo pipefail
BIN=${ZOLT_BINARY_DIR:?}/tncsim
work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
printf '10:00:00 C3CC>ZOLT:zero\r\n10:00:20 A1AA>ZOLT,RELAY*,WIDE:first\r\n10:00:50 B2BB>ZOLT:second\r\n' \
    >"$work/c.cap"

timeout 40 "$BIN" --pty --aea --replay "$work/c.cap" --clock-rate 10 >"$work/out" 2>&1 &
pid=$!
for _ in $(seq 50); do grep -q '^pty ' "$work/out" && break; sleep 0.1; done
tty=$(sed -n 's/^pty //p' "$work/out")
[ -c "$tty" ]

timeout 20 python3 - "$tty" <<'PY'
import os, select, sys, time
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
# The capture plays once the TNC is set up and in converse mode.
os.write(fd, b"\x03Echo off\rconv\r")
got, start, seen = b"", time.time(), {}
while time.time() - start < 10 and b"second" not in got:
    r, _, _ = select.select([fd], [], [], 0.2)
    if r:
        got += os.read(fd, 65536)
        for key in (b"first", b"second"):
            if key in got and key not in seen:
                seen[key] = time.time()
if b"A1AA>RELAY>WIDE*>ZOLT:first" not in got and b"A1AA>RELAY*>WIDE>ZOLT:first" not in got:
    sys.exit("no AEA line in %r" % got)
if b"second" not in seen or b"first" not in seen:
    sys.exit("capture not played: %r" % got)
gap = seen[b"second"] - seen[b"first"]
# 30 recorded seconds at ten times the speed.
if not 2.0 < gap < 5.0:
    sys.exit("gap %.2f s" % gap)
PY
kill -INT "$pid"
wait "$pid" && status=0 || status=$?
pid=""
[ "$status" = 0 ] || { echo "tncsim ended with $status"; exit 1; }
echo ok

#!/usr/bin/env bash
# The pass code of a table of callsigns, from netsim (the station's own code) and from a few
# lines of Python written apart from it: they agree.
set -eu
netsim="${ZOLT_BINARY_DIR:?}/netsim"
command -v python3 >/dev/null || { echo "no python3"; exit 77; }
calls="N0ZZZ n0zzz-9 N1ABC-15 K9Q W1XYZW VE3QQQ-1 2E0ZZZ A 9A1AAA-10 N0ZZZZZ"
for call in $calls; do
    ours=$("$netsim" --pass-code "$call")
    theirs=$(python3 - "$call" <<'PY'
import sys
base = sys.argv[1].split("-")[0].upper()
h = 0x73E2
for i in range(0, len(base), 2):
    h ^= ord(base[i]) << 8
    if i + 1 < len(base):
        h ^= ord(base[i + 1])
print(h & 0x7FFF)
PY
)
    [ "$ours" = "$theirs" ] || { echo "$call: netsim $ours, python $theirs"; exit 1; }
done
echo ok

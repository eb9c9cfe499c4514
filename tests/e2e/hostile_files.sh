#!/usr/bin/env bash
# Files an attacker or a damaged disk leaves: links planted under every name a save could
# once choose (dangling ones too) and a damaged map of 2 GB do not get the station to write
# outside its folder or to read gigabytes; a script or capture that is a folder, a FIFO or
# /dev/zero, and clock values past their limits, are refused at once with a message.
set -eu
source "$(dirname "$0")/lib/steps.sh"
bin="${ZOLT_BINARY_DIR:?}/zolt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZOLT_SHARE="${ZOLT_SOURCE_DIR:?}/data"
cd "$work"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
mkdir -p st/BAKS st/HSTS st/LOGS outside
cp -r "$ZOLT_SHARE/." st/
cp "$ZOLT_SHARE/demo/CFIG59d.ZLT" st/
echo keep > outside/victim
python3 - <<'EOS'
import os
for n in range(100000):
    target = "../../outside/victim" if n % 2 else "../../outside/made%d" % n
    os.symlink(target, "st/BAKS/BACKUP.BK.tmp%d" % n)
os.symlink("../outside/gone", "st/CFIG59d.ZLT.tmp-Qx7Rt2Zp")
EOS
# Every map damaged: its content followed by zeros up to 2 GB (sparse, no disk used).
for m in st/MAPS/*.MAP; do truncate -s 2G "$m"; done

cat > quit.txt <<EOS
wait 20
$(quit_station)
exit
EOS
timeout 120 "$bin" --headless --data st --com1 sim:quiet --clock-start "2026-12-20 12:00:00" --clock-rate 10 \
    --script quit.txt </dev/null >out.txt 2>&1 || fail "the station did not start and quit" out.txt
[ "$(ls outside)" = victim ] || fail "a save wrote outside the station folder: $(ls outside)"
[ "$(cat outside/victim)" = keep ] || fail "a save wrote through a planted link"
[ -f st/BAKS/BACKUP.BK ] && [ ! -L st/BAKS/BACKUP.BK ] || fail "BACKUP.BK is no plain file"
grep -q "^l,N0DEMO" st/BAKS/BACKUP.BK || fail "BACKUP.BK lacks the own line" st/BAKS/BACKUP.BK
left=$(find st -name '*.tmp*' | head -3)
[ -z "$left" ] || fail "temporaries survived the start: $left"

# Refused at once: each case is the arguments and what standard error must say.
mkfifo fifo
cases=(
    "--script fifo|cannot read script fifo: it is not a regular file"
    "--script /dev/zero|cannot read script /dev/zero: it is not a regular file"
    "--script st|cannot read script st: it is a folder"
    "--com1 sim:replay=fifo|cannot read capture fifo: it is not a regular file"
    "--com1 sim:replay=/dev/zero|cannot read capture /dev/zero: it is not a regular file"
    "--clock-rate 20000|--clock-rate needs a number above 0 and at most 10000"
    "--clock-start 99999-01-01_00:00:00|a date from 1980 to 2099"
)
for c in "${cases[@]}"; do
    args=${c%%|*}
    want=${c#*|}
    read -ra argv <<<"$args"
    argv=("${argv[@]//_/ }")
    status=0
    timeout 20 "$bin" --headless --data st "${argv[@]}" </dev/null >err.txt 2>&1 || status=$?
    [ "$status" = 2 ] || fail "$args: exit status $status, want 2" err.txt
    grep -qF -- "$want" err.txt || fail "$args: no \"$want\"" err.txt
done
echo "$(( ${#cases[@]} + 1 )) passed, 0 failed"

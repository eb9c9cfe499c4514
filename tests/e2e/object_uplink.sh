#!/usr/bin/env bash
# An object made on the map goes out on its uplink schedule: at the next transmit pass, then
# after intervals growing from 5 s (x 1.5 + 2 each time), each sent at the next 5-s pass after
# it is due. Killed from the POSITIONS list it goes out in its killed form, the schedule
# starting again from 8 s, and never again as a live object.
set -eu
sim="${ZOLT_BINARY_DIR:?}/tncsim"
bin="$ZOLT_BINARY_DIR/zolt"
export ZOLT_SHARE="${ZOLT_SOURCE_DIR:?}/data"
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
cd "$work"

rate=10
start="2026-12-20 12:00:00"
mkdir -p st/BAKS st/HSTS st/LOGS
cp -r "$ZOLT_SHARE/." st/
cp "$ZOLT_SHARE/demo/CFIG59d.ZLT" st/

timeout 90 "$sim" --listen 0 --log channel.log --clock-start "$start" --clock-rate $rate \
    >sim.out 2>&1 &
pids+=($!)
port=""
for _ in $(seq 50); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' sim.out)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || fail "tncsim did not listen" sim.out

# On the map: INPUTS AddOBJ at the cursor (the map centre), named TESTOBJ, symbol 5 from the
# OBJECTs menu, course 090, speed 010, a comment, the time now, confirmed. 200 s later it is
# killed: the POSITIONS list, the cursor onto its line, Enter, Kill.
cat > script.txt <<EOS
wait 8
key SPACE
wait 1
type IA
key ENTER
key ENTER
type TESTOBJ
key ENTER
type O5
type 090
key ENTER
type 010
key ENTER
type Test Hill
key ENTER
key ENTER
type y
key ENTER
wait 200
type P
wait 1
key DOWN
key DOWN
key ENTER
type K
wait 120
textdump screen.txt
exit
EOS
timeout 80 "$bin" --headless --data st --com1 "tcp:127.0.0.1:$port" --script script.txt \
    --clock-start "$start" --clock-rate $rate </dev/null >zolt.out 2>&1 || fail "zolt failed" zolt.out
grep -q "runtime error" zolt.out && fail "zolt reports undefined behaviour" zolt.out

# The frames as the station sent them (the digipeated copies carry "RELAY*").
sent() { grep -E "^[0-9:]{8} N0DEMO>ZOLT,RELAY:TESTOBJ  \\$1[0-9]{6}/[0-9.]{7}N/[0-9.]{8}W5090/010/Test Hill"$'\r?$' channel.log || true; }
secs() { IFS=: read -r h m s <<<"$1"; echo $((10#$h * 3600 + 10#$m * 60 + 10#$s)); }

# Each gap is the interval, reached at the next pass of the 5 s periodic job; the log has
# whole seconds.
check_schedule() {  # check_schedule MARK FIRST-INTERVAL MINIMUM-SENDS
    mapfile -t times < <(sent "$1" | cut -c1-8)
    [ "${#times[@]}" -ge "$3" ] || fail "only ${#times[@]} sends of the $1 form" channel.log
    local interval=$2 prev t gap
    prev=$(secs "${times[0]}")
    for ((i = 1; i < ${#times[@]}; i++)); do
        t=$(secs "${times[$i]}")
        interval=$(python3 -c "print(min($interval * 1.5 + 2, 750))")
        gap=$((t - prev))
        python3 -c "import sys; sys.exit(not ($interval - 1 <= $gap <= $interval + 7))" ||
            fail "$1 repeat $i came after $gap s, not about $interval s" channel.log
        prev=$t
    done
    first_of_form=${times[0]}
    last_of_form=${times[-1]}
}

check_schedule '*' 5 5
live_first=$first_of_form
live_last=$last_of_form
check_schedule '_' 8 3
# The live object stopped when the kill began; the kill went out at the next pass.
[ "$(secs "$first_of_form")" -gt "$(secs "$live_last")" ] || fail "live and killed forms overlap" channel.log
d=$(( $(secs "$first_of_form") - $(secs "$live_first") ))
[ "$d" -ge 195 ] && [ "$d" -le 215 ] || fail "the kill came $d s after the first sending" channel.log

grep -qE "^TESTOBJ   [0-9]{6} _" screen.txt || fail "the POSITIONS list does not show the killed object" screen.txt
echo ok

#!/usr/bin/env bash
# An object made on the map goes out on its uplink schedule: at the next transmit pass, then
# after intervals growing from 5 s (x 1.5 + 2 each time), each sent at the next 5-s pass after
# it is due. Killed from the POSITIONS list it goes out in its killed form, the schedule
# starting again from 8 s, and never again as a live object.
set -eu
source "$(dirname "$0")/lib/stations.sh"

rate=10
start="2026-12-20 12:00:00"
station st N0DEMO
start_channel

# On the map: INPUTS AddOBJ at the cursor (the map centre), named TESTOBJ, symbol 5 from the
# OBJECTs menu, course 090, speed 010, a comment, the time now, confirmed. 200 s later it is
# killed: the POSITIONS list, the cursor onto its line, Enter, Kill.
cat > st.txt <<EOS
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
run_station st "tcp:127.0.0.1:$port"
wait "${pids[-1]}" || fail "zolt failed" st.out
grep -q "runtime error" st.out && fail "zolt reports undefined behaviour" st.out

# The frames as the station sent them (the digipeated copies carry "RELAY*").
sent() { grep -E "^[0-9:]{8} N0DEMO>ZOLT,RELAY:TESTOBJ  \\$1[0-9]{6}/[0-9.]{7}N/[0-9.]{8}W5090/010/Test Hill"$'\r?$' channel.log || true; }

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

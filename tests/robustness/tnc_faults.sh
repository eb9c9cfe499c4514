#!/usr/bin/env bash
# A TNC that does everything a TNC link can do wrong: every byte value, a megabyte without a
# line end, a line that stops in the middle for 5 s, a flood, noise, a dropped connection. The
# station (on the real clock, so its processor time means something) never hangs: it writes
# the text dumps its script asks for on time and quits when told. After each fault it is back
# at its idle load at once, it never sends the garbage back to the TNC, and when good lines
# come again (after the reconnection) it decodes them.
set -eu
source "$(dirname "$0")/lib/links.sh"

start="2026-12-20 12:00:00"
station st N0DEMO
printf '%s\r' "KD9AAA>ZOLT,RELAY*:!3858.68N/07629.52W-Test Hill club station" \
    "KD9BBB-9>ZOLT,RELAY*,WIDE:@201200/3859.10N/07630.20W>088/036/Mobile run" \
    "KD9CCC>ZOLT,RELAY*:Net tonight at 8 pm on 146.76" >first.txt
printf '%s\r' "KD9ZZZ>ZOLT,RELAY*:!3857.00N/07628.00W-back on the air" >after.txt
fault_device tnc --prompt settle:6 good:first.txt quiet:4 bytes quiet:4 megabyte quiet:4 stall:5 \
    quiet:4 flood:3 quiet:4 noise:3 quiet:4 drop quiet:4 good:after.txt quiet:4

# The script asks for a text dump every 5 s; the station quits (saving its lists) at the end.
dumps=20
{
    for i in $(seq 1 $dumps); do
        echo "wait 5"
        echo "textdump dump$i.txt"
    done
    printf 'type Q\nwait 1\ntype Q\nwait 1\nkey ENTER\nwait 1\nkey ENTER\nwait 3\nexit\n'
} >st.txt
timeout 200 "$bin" --headless --data st --com1 "tcp:127.0.0.1:$port" --script st.txt \
    --clock-start "$start" </dev/null >st.out 2>&1 &
zpid=$!
pids+=($zpid)
sample_cpu "$(program_of "$zpid")" cpu.txt

# Never stuck: each dump comes within 5 s of when it is due.
begun=$(date +%s)
for i in $(seq 1 $dumps); do
    for _ in $(seq 100); do
        [ -f "dump$i.txt" ] && break
        sleep 0.1
    done
    [ -f "dump$i.txt" ] || fail "the station stopped at $(($(date +%s) - begun)) s (dump $i)" st.out
done
wait "$zpid" || fail "the station did not end as its script said" st.out
grep -q "runtime error\|AddressSanitizer" st.out && fail "the station reports undefined behaviour" st.out

grep -q "^start done\|done$" tnc.log || fail "the device did not get through its phases" tnc.log
check_run tnc cpu.txt || fail "the station did not recover from the faults" tnc.log
bk=st/BAKS/BACKUP.BK
for call in KD9AAA KD9BBB-9 KD9ZZZ; do
    grep -q "^l,$call " "$bk" || fail "$call was not decoded" "$bk"
done
grep -q "zolt: TNC link lost (COM1 tcp:127.0.0.1:$port" st.out || fail "the drop went unsaid" st.out
grep -q "zolt: TNC link restored (COM1 tcp:127.0.0.1:$port" st.out || fail "no reconnection" st.out
echo "the station came through every fault"

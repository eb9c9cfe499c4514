#!/usr/bin/env bash
# A server link (net:) to a server that does everything wrong: every byte value, a megabyte
# without a line end, 10,000 lines at once, a line that stops in the middle for 5 s, noise, a
# dropped connection. The station never hangs: its text dumps come on time and it quits when
# told; after each fault it is back at its idle load, it never sends what it heard back to
# the server, and after the reconnection it logs in again and decodes good lines.
set -eu
source "$(dirname "$0")/lib/links.sh"

start="2026-12-20 12:00:00"
station st N0DEMO
printf '# faulty hub 1.0\r\n# logresp N0DEMO verified, server FAULTHUB\r\n' >login.txt
# One piece (no CR in it): 10,000 lines at once, after a line end for what came before.
awk 'BEGIN { printf "\n"; for (i = 0; i < 10000; i++)
    printf "KD9B%02d>ZOLT,TCPIP*,qAC,FAULTHUB:!3858.%02dN/07629.52W-burst %d\n", i % 100, i % 60, i }' \
    >burst.txt
printf 'KD9ZZZ>ZOLT,WIDE1-1,qAR,N0GATE:!3857.00N/07628.00W-back on the net\r\n' >after.txt
fault_device net settle:3 good:login.txt quiet:4 bytes quiet:4 megabyte quiet:4 good:burst.txt \
    quiet:4 stall:5 quiet:4 noise:3 quiet:4 drop good:login.txt good:after.txt quiet:4

dumps=16
{
    for i in $(seq 1 $dumps); do
        echo "wait 5"
        echo "textdump dump$i.txt"
    done
    printf 'type Q\nwait 1\ntype Q\nwait 1\nkey ENTER\nwait 1\nkey ENTER\nwait 3\nexit\n'
} >st.txt
timeout 200 "$bin" --headless --data st --com1 "net:127.0.0.1:$port" --script st.txt \
    --clock-start "$start" </dev/null >st.out 2>&1 &
zpid=$!
pids+=($zpid)
program=$(program_of "$zpid")
sample_cpu "$program" cpu.txt
rss=0
begun=$(date +%s)
for i in $(seq 1 $dumps); do
    for _ in $(seq 100); do
        [ -f "dump$i.txt" ] && break
        sleep 0.1
    done
    [ -f "dump$i.txt" ] || fail "the station stopped at $(($(date +%s) - begun)) s (dump $i)" st.out
    now=$(awk '/VmRSS/ {print $2}' "/proc/$program/status" 2>/dev/null || echo 0)
    [ "${now:-0}" -gt "$rss" ] && rss=$now
done
wait "$zpid" || fail "the station did not end as its script said" st.out
grep -q "runtime error\|AddressSanitizer" st.out && fail "the station reports undefined behaviour" st.out
[ "$rss" -lt 200000 ] || fail "the station grew to $rss kB" st.out

grep -q "done$" net.log || fail "the server did not get through its phases" net.log
check_run net cpu.txt || fail "the station did not recover from the faults" net.log
# Only log-ins and the station's own packets went to the server, each log-in on its own
# connection.
tr -d '\r' <net.rx | grep -av "^user N0DEMO pass [0-9]* vers ZOLT [0-9.]* filter r/[-0-9./]*$" |
    grep -av "^N0DEMO>ZOLT,TCPIP\*:" | grep -aq . && fail "the server got more" net.rx
[ "$(grep -ac "^user N0DEMO" net.rx)" = 2 ] || fail "not one log-in per connection" net.rx
bk=st/BAKS/BACKUP.BK
grep -q "^l,KD9ZZZ " "$bk" || fail "the good line after the faults was not decoded" "$bk"
grep -q "^l,KD9B99 " "$bk" || fail "the burst did not reach the lists" "$bk"
grep -q "zolt: TNC link lost (COM1 net:127.0.0.1:$port" st.out || fail "the drop went unsaid" st.out
[ "$(grep -c "zolt: TNC link lost" st.out)" = 1 ] || fail "the drop was said more than once" st.out
grep -q "zolt: TNC link restored (COM1 net:127.0.0.1:$port" st.out || fail "no reconnection" st.out
grep -q "bad server lines dropped" st.out || fail "the dropped lines went unsaid" st.out
echo "the station came through every fault"

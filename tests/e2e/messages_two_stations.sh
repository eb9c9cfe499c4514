#!/usr/bin/env bash
# Two stations on one simulated channel. N1AAA queues two messages to N2BBB while N2BBB is off
# the air: only the first goes out, repeated at growing intervals. Then N2BBB comes up, shows
# the message in its traffic window and acknowledges at once; N1AAA marks the line *ACK* and
# sends the second at once, which is acknowledged too. Quitting N1AAA keeps both marked lines in
# its backup.
set -eu
source "$(dirname "$0")/lib/steps.sh"
source "$(dirname "$0")/lib/stations.sh"

rate=10
start="2026-12-20 12:00:00"
t0=$(date +%s.%N)

station a N1AAA
station b N2BBB

start_channel

# Script times are program seconds. The second S takes the addressee of the first by default.
cat > a.txt <<EOS
wait 5
type S
wait 1
type n2bbb
key ENTER
wait 1
type first hello
key ENTER
wait 1
type S
wait 1
key ENTER
wait 1
type second line
key ENTER
wait 220
textdump a-screen.txt
$(quit_station)
exit
EOS
cat > b.txt <<EOS
wait 110
textdump b-screen.txt
exit
EOS

run() {
    local dir=$1 script=$2 clock=$3
    timeout 80 "$bin" --headless --data "$dir" --com1 "tcp:127.0.0.1:$port" --script "$script" \
        --clock-start "$clock" --clock-rate $rate </dev/null >"$dir.out" 2>&1
}
run a a.txt "$start" &
apid=$!
pids+=($apid)

# The TNC prints frames it hears directly without "*"; the digipeated copy carries "RELAY*".
sent() { grep -E "^[0-9:]{8} N1AAA>ZOLT,RELAY:N2BBB    :$1\{$2"$'\r?$' channel.log || true; }

# N2BBB stays away until the first message has gone out four times.
for _ in $(seq 400); do
    [ "$(sent "first hello" 1 | wc -l)" -ge 4 ] && break
    kill -0 "$apid" 2>/dev/null || fail "N1AAA ended early" a.out
    sleep 0.1
done
[ "$(sent "first hello" 1 | wc -l)" -ge 4 ] || fail "the first message was not repeated" channel.log
sent "second line" 2 | grep -q . && fail "the second line went out before the first was acked"

# N2BBB's clock starts where the channel's is now.
now=$(python3 -c "
import datetime, sys
t = datetime.datetime(2026, 12, 20, 12) + datetime.timedelta(seconds=(float(sys.argv[1]) - float(sys.argv[2])) * $rate)
print(t.strftime('%Y-%m-%d %H:%M:%S'))" "$(date +%s.%N)" "$t0")
run b b.txt "$now" &
bpid=$!
pids+=($bpid)

wait "$bpid" || fail "N2BBB failed" b.out
wait "$apid" || fail "N1AAA failed" a.out
for f in a.out b.out sim.out; do grep -q "runtime error" "$f" && fail "$f reports undefined behaviour" "$f"; done

# The repeats while N2BBB was away: each gap is the interval (x 1.5 + 2 from 8), reached on the
# next pass of the 5 s periodic job; the log has whole seconds. N2BBB's start-up query then
# brings the next repeat forward.
mapfile -t firsts < <(sent "first hello" 1 | cut -c1-8)
bfirst=$(grep -E "^[0-9:]{8} N2BBB>" channel.log | head -1 | cut -c1-8)
[ -n "$bfirst" ] || fail "N2BBB never transmitted" channel.log
interval=8
prev=$(secs "${firsts[0]}")
away=1
for ((i = 1; i < ${#firsts[@]}; i++)); do
    t=$(secs "${firsts[$i]}")
    [ "$t" -ge "$(secs "$bfirst")" ] && break
    interval=$(python3 -c "print(min($interval * 1.5 + 2, 750))")
    gap=$((t - prev))
    python3 -c "import sys; sys.exit(not ($interval - 1 <= $gap <= $interval + 7))" ||
        fail "repeat $i came after $gap s, not about $interval s" channel.log
    prev=$t
    away=$((away + 1))
done
[ "$away" -ge 4 ] || fail "only $away sends before N2BBB came up" channel.log
[ "${#firsts[@]}" -gt "$away" ] || fail "no repeat after N2BBB came up" channel.log
prev=$(secs "${firsts[-1]}")

# The last repeat is answered at once, and the second line follows the acknowledgement at once.
ack1=$(grep -E "^[0-9:]{8} N2BBB>ZOLT,RELAY:N1AAA    :ack1"$'\r?$' channel.log | head -1 | cut -c1-8)
[ -n "$ack1" ] || fail "N2BBB sent no ack1" channel.log
[ $(($(secs "$ack1") - prev)) -le 3 ] || fail "ack1 at $ack1 for the message of ${firsts[-1]}"
second=$(sent "second line" 2 | head -1 | cut -c1-8)
[ -n "$second" ] || fail "the second line was never sent" channel.log
d=$(($(secs "$second") - $(secs "$ack1")))
[ "$d" -ge 0 ] && [ "$d" -le 3 ] || fail "the second line came $d s after ack1" channel.log
ack2=$(grep -E "^[0-9:]{8} N2BBB>ZOLT,RELAY:N1AAA    :ack2"$'\r?$' channel.log | head -1 | cut -c1-8)
[ -n "$ack2" ] || fail "N2BBB sent no ack2" channel.log
[ $(($(secs "$ack2") - $(secs "$second"))) -le 3 ] || fail "ack2 at $ack2 for $second"
# Acknowledged lines are not sent again.
[ "$(sent "first hello" 1 | wc -l)" = "${#firsts[@]}" ] || fail "first sent after its ack" channel.log
[ "$(sent "second line" 2 | wc -l)" = 1 ] || fail "second sent after its ack" channel.log

grep -q "^Fm N1AAA    :first hello  " b-screen.txt || fail "N2BBB does not show the first" b-screen.txt
grep -q "^Fm N1AAA    :second line  " b-screen.txt || fail "N2BBB does not show the second" b-screen.txt
grep -q "{" b-screen.txt && fail "the window shows a message number" b-screen.txt
grep -q "^To N2BBB    \*ACK\*  hello  " a-screen.txt || fail "N1AAA did not mark the first" a-screen.txt
grep -q "^To N2BBB    \*ACK\* d line  " a-screen.txt || fail "N1AAA did not mark the second" a-screen.txt

bk=a/BAKS/BACKUP.BK
[ -f "$bk" ] || fail "quitting N1AAA wrote no backup" a.out
[ "$(grep -c '^s,' "$bk")" = 2 ] || fail "outgoing lines in the backup" "$bk"
grep -q "^s,N2BBB    \*ACK\*  hello{1"$'\r$' "$bk" || fail "first line in the backup" "$bk"
grep -q "^s,N2BBB    \*ACK\* d line{2"$'\r$' "$bk" || fail "second line in the backup" "$bk"
echo ok

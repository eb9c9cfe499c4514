#!/usr/bin/env bash
# A headless station on the test server while it sends a capture at 1,000 lines a second
# for NET_SECONDS (60): the share of one core the station uses, its resident memory, and
# whether its receive buffer had to drop anything. Read from /proc.
set -eu
source "$(dirname "$0")/callgrind_lib.sh"
bin="$build/zolt"
netsim="$build/netsim"
[ -x "$bin" ] && [ -x "$netsim" ] || { echo "zolt or netsim not built: skipped"; exit 0; }
seconds="${NET_SECONDS:-60}"
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
cd "$work"
ticks=$(getconf CLK_TCK)

# 600 lines of 300 stations around the demo area: positions, moving reports, weather, status.
awk 'BEGIN {
    for (i = 0; i < 600; i++) {
        call = "K" (i % 300) "XY"; lat = sprintf("%d.%02d", 3830 + i % 57, 10 + i % 89)
        path = ">ZOLT,WIDE1-1"
        k = i % 4
        if (k == 0) print call path ":!" lat "N/07601.75W-PHG5130 Club " i % 3
        if (k == 1) print call path ":@201155z" lat "N/07601.75W>088/036 Mobile"
        if (k == 2) print call path ":/201155/" lat "N\\07601.75W_Weather " i
        if (k == 3) print call path ":>a status text that keeps changing " i
    } }' >capture.txt

"$netsim" --listen 0 --flood capture.txt --rate 1000 --count $((seconds * 1000)) >server.out 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -qs "^listening" server.out && break; sleep 0.1; done
port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' server.out)
mkdir -p station
cp -r "$here/data/." station/
cp -r "$here/data/demo/." station/
# Keys during the flood: a dump just before each key and one 50 ms after it; the key was
# answered in time when the second shows its screen and was written within 100 ms of the first.
{
    echo "wait 5"
    for i in $(seq 20); do
        printf "textdump k%02da.txt\nkey L\nwait 0.05\ntextdump k%02db.txt\nwait 0.5\n" "$i" "$i"
        printf "textdump k%02dc.txt\nkey SPACE\nwait 0.05\ntextdump k%02dd.txt\nwait 0.5\n" "$i" "$i"
    done
    printf "wait %d\ntextdump screen.txt\ntype L\nwait 1\ntextdump latest.txt\nexit\n" $((seconds - 17))
} >script.txt
"$bin" --headless --data station --com1 "net:127.0.0.1:$port,filter=r/38.98/-76.48/500" --script script.txt \
    </dev/null >station.out 2>&1 &
pid=$!
pids+=($pid)
sleep 3  # start-up and log-in are not the feed
c0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t0=$(date +%s.%N)
for _ in $(seq $((seconds * 10 + 100))); do grep -q "^flood done" server.out && break; sleep 0.1; done
c1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t1=$(date +%s.%N)
rss=$(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
wait "$pid" || true
cpu=$(awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" -v k="$ticks" \
    'BEGIN {printf "%.2f", 100 * (b - a) / k / (e - s)}')
sent=$(sed -n 's/^flood done \([0-9]*\) lines/\1/p' server.out)
report "CPU headless, 1,000 server lines a second (% of a core)" "$cpu" 5 "%"
report "resident memory headless, 1,000 server lines a second" "$rss" 30 MB
late=0 slowest=0
for i in $(seq -w 1 20); do
    for pair in "a b latest receipt" "c d Rng"; do
        read -r first second expect <<<"$pair"
        before=$(stat -c %.6Y "k$i$first.txt" 2>/dev/null || echo 0)
        after=$(stat -c %.6Y "k$i$second.txt" 2>/dev/null || echo 1e9)
        ms=$(awk -v a="$before" -v b="$after" 'BEGIN {printf "%d", (b - a) * 1000}')
        [ "$ms" -gt "$slowest" ] && slowest=$ms
        if [ "$ms" -gt 100 ] || ! head -2 "k$i$second.txt" 2>/dev/null | grep -q "$expect"; then
            late=$((late + 1))
            echo "key $i$second: $ms ms: $(head -2 "k$i$second.txt" 2>/dev/null | tr '\n' '|' | tr -s ' ')"
        fi
    done
done
report "slowest of 40 keys, 1,000 server lines a second (ms)" "$slowest" 100 ms
echo "keys not answered within 100 ms: $late of 40"
echo "lines sent by the server: ${sent:-none}; stations in the latest list: $(grep -c '^K[0-9]*XY ' latest.txt || true)"
if grep -qs "overflow\|bad server lines dropped" screen.txt station.out k*.txt; then
    echo "lines lost: the station dropped input"
else
    echo "lines lost: none"
fi

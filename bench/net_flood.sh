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
printf "wait %d\ntextdump screen.txt\ntype L\nwait 1\ntextdump latest.txt\nexit\n" $((seconds + 8)) >script.txt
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
echo "lines sent by the server: ${sent:-none}; stations in the latest list: $(grep -c '^K[0-9]*XY ' latest.txt || true)"
if grep -q "overflow\|bad server lines dropped" screen.txt station.out; then
    echo "lines lost: the station dropped input"
else
    echo "lines lost: none"
fi

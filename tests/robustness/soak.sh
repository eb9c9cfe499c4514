#!/usr/bin/env bash
# A day on the air: the demo scenario at --clock-rate 60 for 24 hours of the station's clock
# (from 06:00 across midnight), headless. At every hour the operator saves the lists under a
# name of the hour (which writes the track history and the beacon log too) and the screen is
# dumped; the station's resident memory and open descriptors are read from /proc. At the end:
#  - resident memory within 1 MB of the first hour's for the whole day;
#  - the same descriptors open every hour;
#  - every backup loads with its tables in shape, every beacon log and track history is whole
#    and its positions decode (check_station_files);
#  - no error on the screen at any hour.
# Run by `make soak` (about 25 minutes); the figures go to $ZOLT_SOAK_DIR (build/soak).
set -eu -o pipefail
source "$(dirname "$0")/lib/links.sh"
out=${ZOLT_SOAK_DIR:-$ZOLT_BINARY_DIR/../soak}
hours=${ZOLT_SOAK_HOURS:-24}
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "${out:?}"/*

station st N0DEMO
{
    for h in $(seq -w 1 "$hours"); do
        printf 'wait 3600\ntextdump hour%s.txt\n' "$h"
        printf 'type F\nwait 1\ntype S\nwait 1\ntype HOUR%s\nkey ENTER\nwait 5\n' "$h"
    done
    # Ten real seconds before quitting, for the last hour's look at memory and descriptors.
    printf 'wait 600\ntype Q\nwait 1\ntype Q\nwait 1\nkey ENTER\nwait 1\nkey ENTER\nwait 3\nexit\n'
} >st.txt
timeout $((hours * 60 + 300)) "$bin" --headless --data st --com1 sim --script st.txt \
    --clock-start "2026-12-20 06:00:00" --clock-rate 60 </dev/null >st.out 2>&1 &
tpid=$!
pids+=($tpid)
zpid=$(program_of $tpid)

printf '%-6s %10s %6s\n' hour rss_kb fds | tee "$out/figures.txt"
for h in $(seq -w 1 "$hours"); do
    for _ in $(seq 1200); do
        [ -f "hour$h.txt" ] && break
        kill -0 "$zpid" 2>/dev/null || fail "the station ended before hour $h" st.out
        sleep 0.1
    done
    [ -f "hour$h.txt" ] || fail "the station stopped before hour $h" st.out
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$zpid/status")
    # A file being written at that moment is open for a moment: the fewest of three looks.
    fds=$(for _ in 1 2 3; do ls "/proc/$zpid/fd" | wc -l; sleep 0.3; done | sort -n | sed -n 1p)
    printf '%-6s %10s %6s\n' "$h" "$rss" "$fds" | tee -a "$out/figures.txt"
done
wait "$tpid" || fail "the station did not end as its script said" st.out
cp hour*.txt st.out "$out/"
cp -r st/BAKS st/LOGS st/HSTS "$out/"

failed=0
problem() { echo "$1"; failed=1; }
read -r _ rss1 fds1 < <(sed -n 2p "$out/figures.txt")
while read -r h rss fds; do
    [ $((rss - rss1)) -le 1024 ] && [ $((rss1 - rss)) -le 1024 ] ||
        problem "hour $h: resident memory $rss kB, $((rss - rss1)) kB from hour 1's"
    [ "$fds" = "$fds1" ] || problem "hour $h: $fds descriptors open, $fds1 at hour 1"
done < <(tail -n +3 "$out/figures.txt")
for f in hour*.txt; do
    grep -nE -- "-DiskFull|-WriteErr|-NotFound|-Bad#|-BadName|ERROR!|SYNTAX-error|I/O-glitch|Comm-buffer-overflow|NOT SAVED|link lost|not reachable" \
        "$f" && problem "$f shows an error"
done
grep -q "runtime error\|AddressSanitizer" st.out && problem "the station reports undefined behaviour"
[ "$(ls st/BAKS/HOUR*.BK | wc -l)" = "$((10#$hours))" ] || problem "not every hour's backup was saved"
[ -n "$(ls st/LOGS)" ] || problem "no beacon log was written"
[ -n "$(ls st/HSTS)" ] || problem "no track history was written"
"$ZOLT_BINARY_DIR/tests/check_station_files" st | tee -a "$out/figures.txt" ||
    problem "the files of the day are not all whole"
[ $failed = 0 ] || { echo "figures and files in $out"; exit 1; }
echo "a day on the air left nothing behind; figures in $out/figures.txt"

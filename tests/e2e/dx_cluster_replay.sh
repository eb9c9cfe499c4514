#!/usr/bin/env bash
# A station in DX cluster mode plays the shipped cluster capture on its simulated TNC: the ALL
# screen lists the spots under its DX heading, the POSITIONS list places the spotted stations by
# their prefixes, the D key shows the cluster's mail, and the help menu opens and returns.
set -eu
source "$(dirname "$0")/lib/stations.sh"

rate=50
start="2026-12-20 18:00:00"
station st N0ME
# DX cluster mode from the start (configuration lines 36 and 39: other packets, DX mode).
sed -i '36s/.*/ 0 \r/; 39s/.*/-1 \r/' st/CFIG59d.ZLT
cp "$ZOLT_SHARE/captures/dx-cluster.cap" st/

cat >st.txt <<'EOS'
wait 1300
key A
wait 1
textdump all.txt
key P
wait 1
textdump posits.txt
key PGDN
wait 1
textdump posits2.txt
key D
wait 1
textdump mail.txt
key F1
key H
wait 1
textdump help.txt
key SPACE
# The mode is shown by the status row, which the periodic job redraws every 5 seconds
# after the map: the second wait starts once the map is drawn, however long that took.
wait 1
wait 12
textdump map.txt
exit
EOS
run_station st "sim:replay=st/dx-cluster.cap,call=N0ME"
wait "${pids[-1]}" || fail "zolt failed" st.out
grep -q "runtime error" st.out && fail "zolt reports undefined behaviour" st.out

grep -q "ALL DX SPOTS, ANNOUNCEMENTS & WEATHER" all.txt || fail "no DX heading" all.txt
spots=$(grep -c "^DX de " all.txt || true)
[ "$spots" -ge 12 ] || fail "only $spots spots on the ALL screen" all.txt
[ "$(grep -c "VK2XXB" all.txt)" = 1 ] || fail "a spot sent to two users is listed twice" all.txt

# A spotted call on either POSITIONS page: its position, hemisphere letters and symbol.
posit() { grep -h "^$1 " posits.txt posits2.txt | head -1; }
within() {  # within LINE LAT-MIN LAT-MAX LON-MIN LON-MAX: degrees as the line writes them
    local lat lon
    lat=$(cut -c26-27 <<<"$1")
    lon=$(cut -c35-37 <<<"$1")
    [ $((10#$lat)) -ge "$2" ] && [ $((10#$lat)) -le "$3" ] &&
        [ $((10#$lon)) -ge "$4" ] && [ $((10#$lon)) -le "$5" ]
}
checked=0
for c in "JA1XXA 34 38 137 143 N E" "G4XXC 50 54 0 4 N -" "VK2XXB 23 27 131 137 S E" \
    "KH6XXH 19 23 155 161 N W" "VE7XXG 47 51 120 126 N W"; do
    set -- $c
    line=$(posit "$1")
    [ -n "$line" ] || continue  # heard while the station was sending
    within "$line" "$2" "$3" "$4" "$5" || fail "$1 placed at ${line:26:18}" posits.txt
    [ "${line:32:1}" = "$6" ] || fail "$1 in the wrong hemisphere" posits.txt
    [ "$7" = - ] || [ "${line:42:1}" = "$7" ] || fail "$1 in the wrong hemisphere" posits.txt
    [ "${line:17:8}" = "*ByCall/" ] && [ "${line:43:1}" = c ] || fail "$1 not by its call" posits.txt
    checked=$((checked + 1))
done
[ "$checked" -ge 3 ] || fail "only $checked of the spotted stations placed" posits.txt
grep -qh "^QQ1XXV" posits.txt posits2.txt && fail "an unallocated prefix was placed" posits.txt

grep -q "DX Active MAIL MESSAGES accumulated" mail.txt || fail "no DX mail screen" mail.txt
grep -q "HELP vr 6.0" help.txt || fail "no key summary" help.txt
grep -q "A - ALL DX spots" help.txt || fail "the key summary does not show the DX keys" help.txt
grep -q "DX CLUSTER MODE  IS ON" map.txt || fail "the map does not say the mode" map.txt
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# A weather station on the sensor port of each program, the simulated one built in as the
# device kind sim-wx: the station's own position report and the weather node's beacon on the
# simulated channel carry its weather.
set -u
source "$(dirname "$0")/lib/stations.sh"
rate=10
start="2026-12-20 12:00:00"
start_channel --listen 0 --listen 0:N0WX

# The station: the demo configuration with a weather station and a gauge in hundredths on
# COM2, read every 20 s, reports at least every 10 s.
station st N0WXS
sed -i -e '19s/.*/COM2:/' -e '22s/.*/2400/' -e '23s/.*/-1 /' -e '24s/.*/ 100 /' \
    -e '27s/.*/ 20 /' -e '28s/.*/ 10 /' st/CFIG59d.ZLT
printf 'wait 80\ntextdump screen.txt\nexit\n' >st.txt
run_station st "tcp:127.0.0.1:${ports[0]}" --com2 "sim-wx:dir=4,wind=12,temp=-5"
station=${pids[-1]}

# The weather node on the other TNC, its beacon sent at once.
mkdir node
printf '"COM1","1200","4903.50N","07201.75W",56,2,"WX.LOG"\r\n' >node/WX.CFG
printf 'wait 4\nkey ALT-T\nwait 10\nkey ALT-Q\ntype n\nkey ENTER\n' >node.txt
(cd node && exec timeout 40 "$ZOLT_BINARY_DIR/kelvo" --headless \
    --com1 "tcp:127.0.0.1:${ports[1]}" --com2 "sim-wx:dir=0,wind=12,temp=-5,day-rain=0.5" \
    --script ../node.txt --clock-start "$start" --clock-rate $rate >../node.out 2>&1) &
node=$!
pids+=($node)

wait "$station" || fail "the station ended with an error" st.out
wait "$node" || fail "the weather node ended with an error" node.out
for f in st.out node.out; do grep -q "runtime error" "$f" && fail "$f reports undefined behaviour" "$f"; done

grep -qE '^[0-9:]{8} N0WXS>ZOLT,RELAY:@[0-9]{6}/3858\.80N/07628\.80W_090/012/T-05/R00/U-II\(auto\)'$'\r''?$' \
    channel.log || fail "the station's report carries no weather" channel.log
grep -q '^ Rng  16 Miles   N0WXS    090:12 MPH -05.F 0\.0 in' screen.txt ||
    fail "row 1 does not show the own weather" screen.txt
grep -qE "^[0-9:]{8} N0WX>.*:@[0-9]{6}/4903\.50N/07201\.75W_360/012/T0-5/R0\.5_WxStn" channel.log ||
    fail "no weather beacon of the node" channel.log
echo ok

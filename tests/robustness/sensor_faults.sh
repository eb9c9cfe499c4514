#!/usr/bin/env bash
# The sensor port misbehaving as the TNC link may (every byte value, a megabyte without a line
# end, a sentence stopped half-way, floods, noise, a dropped connection), once with a GPS and
# once with a weather station behind it, two stations side by side on the real clock. Each
# never hangs, is back at its idle load at once after every fault, sends nothing of it to the
# air or to the sensor, and takes the good fix or record that comes at the end: its own
# position, saved with SETUP SAVE, carries it.
set -eu
source "$(dirname "$0")/lib/links.sh"

start="2026-12-20 12:00:00"
rate=1
start_channel --listen 0
tnc=${ports[0]}

# The station folder of one sensor: sensor DIR GPS|WX CALL. It reads the sensor every 2 s.
sensor() {
    station "$1" "$3"
    local gps=" 0 " wx=" 0 " baud=4800
    [ "$2" = GPS ] && gps="-1 "
    [ "$2" = WX ] && wx="-1 " baud=2400
    awk -v gps="$gps" -v wx="$wx" -v baud="$baud" '
        NR == 18 { print gps; next }  NR == 19 { print "COM2:"; next }
        NR == 22 { print baud; next } NR == 23 { print wx; next }
        NR == 27 { print " 2 "; next } { print }' "$1/CFIG59d.ZLT" >"$1/cfg" &&
        mv "$1/cfg" "$1/CFIG59d.ZLT"
}
sensor gps GPS KD9GPS
sensor wx WX KD9WXS
# NMEA sentences with their checksums, each ended by CR LF: nmea SENTENCE...
nmea() {
    python3 -c '
import functools, sys
for s in sys.argv[1:]:
    sys.stdout.write("$%s*%02X\r\n" % (s, functools.reduce(lambda a, c: a ^ ord(c), s, 0)))' "$@"
}
nmea GPGGA,120000,3858.80,N,07628.80,W,1,05,1.5,10.0,M,,,, \
    GPRMC,120001,A,3858.80,N,07628.80,W,000.0,000.0,201226,, >gps-first.txt
nmea GPRMC,120100,A,3901.25,N,07631.50,W,012.0,045.0,201226,, \
    GPRMC,120101,A,3901.25,N,07631.50,W,012.0,045.0,201226,, >gps-after.txt
printf '\n%s\r' '*A087E00120003' '*A087E00120003' >wx-first.txt
printf '\n%s\r' '*40F8600120003' '*40F8600120003' '*40F8600120003' >wx-after.txt

phases="quiet:6 bytes quiet:6 megabyte quiet:6 stall:5 quiet:6 flood:3 quiet:6 noise:3 quiet:6"
phases="$phases drop quiet:6"
dumps=22
for kind in gps wx; do
    fault_device "$kind-dev" settle:4 good:$kind-first.txt $phases good:$kind-after.txt quiet:6
    {
        for i in $(seq 1 $dumps); do printf 'wait 5\ntextdump %s-dump%s.txt\n' "$kind" "$i"; done
        printf 'key ALT-S\nwait 1\ntype S\nwait 1\nkey ENTER\nwait 5\nexit\n'
    } >"$kind.txt"
    timeout 200 "$bin" --headless --data "$kind" --com1 "tcp:127.0.0.1:$tnc" \
        --com2 "tcp:127.0.0.1:$port" --script "$kind.txt" --clock-start "$start" \
        </dev/null >"$kind.out" 2>&1 &
    pids+=($!)
    eval "${kind}_pid=$!"
    sample_cpu "$(program_of "$!")" "$kind-cpu.txt"
done

for i in $(seq 1 $dumps); do
    for kind in gps wx; do
        for _ in $(seq 100); do
            [ -f "$kind-dump$i.txt" ] && break
            sleep 0.1
        done
        [ -f "$kind-dump$i.txt" ] || fail "the $kind station stopped (dump $i)" "$kind.out"
    done
done
for kind in gps wx; do
    pid=${kind}_pid
    wait "${!pid}" || fail "the $kind station did not end as its script said" "$kind.out"
    grep -q "runtime error\|AddressSanitizer" "$kind.out" && fail "$kind: undefined behaviour" "$kind.out"
    check_run "$kind-dev" "$kind-cpu.txt" || fail "the $kind station did not recover" "$kind-dev.log"
done
# What went on the air is the stations' own: no garbage, no control bytes.
python3 - channel.log <<'EOF' || fail "garbage went on the air" channel.log
import sys
log = open(sys.argv[1], "rb").read()
bad = [b for b in set(log) if b < 32 and b not in (10, 13)]
for garbage in (b"XXXXXXXX", b"flood 0", b"stalled mid", bytes(range(40, 60))):
    if garbage in log:
        sys.exit("sent on: %r" % garbage)
if bad:
    sys.exit("control bytes: %s" % sorted(bad))
EOF
head -1 gps/CFIG59d.ZLT | grep -q "3901.25N/07631.50W" ||
    fail "the GPS station did not take the fix after the faults" gps/CFIG59d.ZLT
head -1 wx/CFIG59d.ZLT | grep -q "_090/015/T078" ||
    fail "the weather station's record after the faults was not taken" wx/CFIG59d.ZLT
echo "both sensor ports came through every fault"

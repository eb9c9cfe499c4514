# Sourced by the scripts that run stations on tncsim: the programs, a work folder that goes
# at the end with every process in `pids`, fail, and station folders. The scripts run in the
# work folder with relative paths only: an argument starting with "/" would be read as the
# configuration switch.
sim="${ZOLT_BINARY_DIR:?}/tncsim"
bin="$ZOLT_BINARY_DIR/zolt"
export ZOLT_SHARE="${ZOLT_SOURCE_DIR:?}/data"
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
cd "$work"

# A station folder from the demo configuration under another callsign: station DIR CALL.
station() {
    mkdir -p "$1/BAKS" "$1/HSTS" "$1/LOGS"
    cp -r "$ZOLT_SHARE/." "$1/"
    sed "1,2s/^N0DEMO    /$(printf '%-10s' "$2")/" "$ZOLT_SHARE/demo/CFIG59d.ZLT" > "$1/CFIG59d.ZLT"
}

# A demo station with a direction finder on COM2, read every 10 s: df_station DIR BAUD UNIT, the
# unit as the configuration writes it (" 99" a Doppler Systems unit, "-1" the VORKA design).
# Configuration lines 19, 22, 25 and 27 are the sensor port, its baud rate, the unit and the
# refresh period.
df_station() {
    station "$1" N0DEMO
    awk -v baud="$2" -v unit="$3" 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
        NR == 19 { $0 = "COM2:" } NR == 22 { $0 = baud } NR == 25 { $0 = unit " " }
        NR == 27 { $0 = " 10 " } { print }' "$ZOLT_SHARE/demo/CFIG59d.ZLT" >"$1/CFIG59d.ZLT"
}

# Runs the station of folder DIR headless on DEVICE in the background, with the script DIR.txt
# and the clock of $start and $rate: run_station DIR DEVICE [MORE OPTIONS]. Its output goes to
# DIR.out.
run_station() {
    timeout 100 "$bin" --headless --data "$1" --com1 "$2" --script "$1.txt" \
        --clock-start "$start" --clock-rate "$rate" "${@:3}" </dev/null >"$1.out" 2>&1 &
    pids+=($!)
}

# Starts tncsim with its TNCs on free ports (each --listen 0[:CALL] given; one --listen 0
# when none is), any other tncsim options, and a log of the channel in channel.log, on the
# clock of $start and $rate: start_channel [--listen 0 ...] [OPTIONS...]. The ports, in the
# order given, are then in `ports`, the first also in `port`.
start_channel() {
    printf '%s\n' "$@" | grep -q '^--listen$' || set -- --listen 0 "$@"
    timeout 120 "$sim" "$@" --log channel.log --clock-start "$start" --clock-rate "$rate" \
        >sim.out 2>&1 &
    pids+=($!)
    local want
    want=$(printf '%s\n' "$@" | grep -c '^--listen$')
    for _ in $(seq 50); do
        [ "$(grep -c '^listening on' sim.out)" -ge "$want" ] && break
        sleep 0.1
    done
    mapfile -t ports < <(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' sim.out)
    [ "${#ports[@]}" -ge "$want" ] || fail "tncsim did not listen" sim.out
    port=${ports[0]}
}

# Seconds since midnight of a log time HH:MM:SS: secs TIME.
secs() { IFS=: read -r h m s <<<"$1"; echo $((10#$h * 3600 + 10#$m * 60 + 10#$s)); }

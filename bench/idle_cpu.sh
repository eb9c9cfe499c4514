#!/usr/bin/env bash
# CPU used by an idle station over 30 s, headless and in a window (under Xvfb when there is
# no display). Prints the share of one core for each.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
bin="${ZOLT_BINARY_DIR:-$here/build/release}/zolt"
seconds="${IDLE_SECONDS:-30}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

measure() {  # label, then the command
    local label=$1; shift
    local folder="$work/station-$label"
    mkdir -p "$folder"
    cp -r "$here/data/." "$folder/"
    [ -d "$folder/demo" ] && cp -r "$folder/demo/." "$folder/"
    "$@" --data "$folder" --com1 none </dev/null >/dev/null 2>&1 &
    local pid=$!
    sleep 3  # start-up is not idling
    local t0 u0
    read -r u0 < <(awk '{print $14+$15}' "/proc/$pid/stat")
    t0=$(date +%s.%N)
    sleep "$seconds"
    local u1 t1
    read -r u1 < <(awk '{print $14+$15}' "/proc/$pid/stat")
    t1=$(date +%s.%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    python3 -c "import sys;u=(float(sys.argv[2])-float(sys.argv[1]))/float(sys.argv[5]);w=float(sys.argv[4])-float(sys.argv[3]);print('%-9s %.2f%% of one core over %.0f s' % (sys.argv[6]+':', 100*u/w, w))" \
        "$u0" "$u1" "$t0" "$t1" "$ticks" "$label"
}

measure headless "$bin" --headless
if [ -n "${DISPLAY:-}" ]; then
    measure window "$bin"
elif command -v xvfb-run >/dev/null; then
    export -f measure
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f measure); work=$work here=$here ticks=$ticks seconds=$seconds measure window $bin"
else
    echo "window:   skipped (no display and no xvfb-run)"
fi

#!/usr/bin/env bash
# The gate kept in the configuration (line 61) with its pass code in GATE.PAS: the station
# logs in as a gate with the file's code, never shows it, and refuses a file others may read.
set -eu
source "$(dirname "$0")/lib/stations.sh"
netsim="$ZOLT_BINARY_DIR/netsim"

rate=10
start="2026-12-20 12:00:00"

timeout 120 "$netsim" --listen 0 --call TESTHUB --log server.log >server.out 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -qs "^listening" server.out && break; sleep 0.1; done
nport=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' server.out)
[ -n "$nport" ] || fail "netsim did not listen" server.out

# gate DIR CALL CODE MODE: a station folder with the gate on line 61 and CODE in GATE.PAS.
gate() {
    station "$1" "$2"
    printf 'net:127.0.0.1:%s,interval=20\r\n' "$nport" >>"$1/CFIG59d.ZLT"
    printf '%s\n' "$3" >"$1/GATE.PAS"
    chmod "$4" "$1/GATE.PAS"
    printf 'wait 40\ntextdump %s-screen.txt\nkey Y\nwait 2\ntextdump %s-gate.txt\nexit\n' "$1" "$1" >"$1.txt"
}
good=$("$netsim" --pass-code N5GGG)
gate g N5GGG "$good" 600
gate w N6WWW 24680 600   # a wrong code: the computed one would be verified
gate o N7OOO 13579 644
declare -A spid
for d in g w o; do
    run_station "$d" none
    spid[$d]=$!
done
for d in g w o; do wait "${spid[$d]}" || fail "station $d failed" "$d.out"; done

grep -q "N5GGG verified" server.log || fail "the configured gate did not log in with GATE.PAS's code" server.log
grep -q "N6WWW unverified" server.log || fail "the gate did not use the code of GATE.PAS" server.log
! grep -q "N7OOO" server.log || fail "a gate with a GATE.PAS others may read logged in" server.log
grep -q "GATE.PAS may be read by others" o.out || fail "the refused pass file was not said" o.out
grep -q "^ *GATE" g-gate.txt || fail "the gate screen did not show" g-gate.txt
for d in g w o; do
    for code in "$good" 24680 13579; do
        ! grep -q "$code" "$d.out" "$d"-*.txt || fail "station $d shows a pass code" "$d.out"
    done
    ! grep -q "pass" "$d/CFIG59d.ZLT" || fail "a pass code got into the configuration" "$d/CFIG59d.ZLT"
done
echo ok

#!/usr/bin/env bash
# The station hears the simulated channel, Q Q quits and writes BAKS\BACKUP.BK; the next start
# loads it with FILE Load B, and a FILE Save as FREQ1234 (logging off) writes the same lists
# back, with the track history and the beacon log beside it.
set -eu
source "$(dirname "$0")/lib/steps.sh"
bin="${ZOLT_BINARY_DIR:?}/zolt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZOLT_SHARE="${ZOLT_SOURCE_DIR:?}/data"
# Relative paths only: an argument starting with "/" would be read as the configuration switch.
cd "$work"
mkdir -p st/BAKS st/HSTS st/LOGS
cp -r "$ZOLT_SHARE/." st/
cp "$ZOLT_SHARE/demo/CFIG59d.ZLT" st/
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

cat > hear.txt <<EOS
wait 120
textdump heard.txt
$(quit_station)
exit
EOS
timeout 60 "$bin" --headless --data st --com1 sim --clock-start "2026-12-20 12:00:00" \
    --clock-rate 20 --script hear.txt </dev/null >out.txt 2>&1 || fail "first run failed" out.txt
bk=st/BAKS/BACKUP.BK
[ -f "$bk" ] || fail "quitting wrote no BACKUP.BK" heard.txt
[ "$(grep -c $'\r$' "$bk")" = "$(wc -l < "$bk")" ] || fail "lines do not end in CR LF"
head -1 "$bk" | grep -q "^c, 38.98 , 76.48 , 16 "$'\r'"$" || fail "centre line" "$bk"
sed -n 2p "$bk" | grep -q "^l,N0DEMO    " || fail "the own line is not first" "$bk"
count() { grep -c "^$1," "$2" || true; }
[ "$(count l "$bk")" -gt 5 ] || fail "hardly any stations heard" "$bk"
[ "$(count r "$bk")" = 23 ] || fail "the mail ring is not 23 lines" "$bk"
[ "$(count h "$bk")" = "$(count l "$bk")" ] || fail "one h line per station and the labels" "$bk"
grep -q "^h,TIME      , 12 , 999"$'\r'"$" "$bk" || fail "hour labels" "$bk"
[ "$(count p "$bk")" -gt 0 ] || fail "no positions" "$bk"

# A TNC that hears nothing, so that the lists stay as loaded; start-up settles first.
cat > reload.txt <<EOS
wait 40
type C
type G
wait 1
type F
type L
wait 1
type B
key ENTER
wait 2
textdump loaded.txt
type F
type S
wait 1
type FREQ1234
key ENTER
wait 2
textdump saved.txt
exit
EOS
timeout 60 "$bin" --headless --data st --com1 sim:quiet --clock-start "2026-12-20 12:10:00" \
    --clock-rate 10 --script reload.txt </dev/null >out.txt 2>&1 || fail "second run failed" out.txt
grep -q "LATEST" loaded.txt || fail "the LATEST list is not shown after loading" loaded.txt
fq=st/BAKS/FREQ1234.BK
[ -f "$fq" ] || fail "FILE Save wrote no FREQ1234.BK" saved.txt
# Every list comes back line for line; the ALL list as far as a load takes it (48 lines).
for tag in c l p r s t h; do
    diff <(grep "^$tag," "$bk") <(grep "^$tag," "$fq") >/dev/null || {
        echo "the $tag lines differ:"; diff <(grep "^$tag," "$bk") <(grep "^$tag," "$fq"); exit 1; }
done
diff <(grep "^a," "$bk" | head -48) <(grep "^a," "$fq") >/dev/null || fail "the a lines differ"
# Loading leaves the track memory alone, so this run has no tracks to write.
[ "$(ls st/HSTS)" = "" ] || fail "a track history from an empty memory: $(ls st/HSTS)"
log=$(ls st/LOGS)
[[ "$log" == BL2012[01]?.LOG ]] || fail "no beacon log written with logging off: '$log'" saved.txt
[ "$(wc -l < "st/LOGS/$log")" = "$(count a "$fq")" ] || fail "the beacon log is not the ALL list"
grep -q "SAVING BACKUP=FREQ1234.BK" saved.txt || fail "no saving notice" saved.txt
grep -q "| BEACON-LOG=$log" saved.txt || fail "the log is not named on the row" saved.txt
echo ok

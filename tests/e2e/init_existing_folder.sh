#!/usr/bin/env bash
# A station folder made beforehand (mkdir) gets the shipped data from --init-folder, and so
# from a plain first start; the new user's first start there reaches the map. What the
# folder already held stays as it was.
set -eu
source "$(dirname "$0")/lib/steps.sh"
bin="${ZOLT_BINARY_DIR:?}/zolt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZOLT_SHARE="${ZOLT_SOURCE_DIR:?}/data"
cd "$work"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

cat > start.txt <<EOS
wait 1
$(new_user n0fil)
wait 3
textdump $work/screen.txt
exit
EOS
start() {
    timeout 60 "$bin" --headless --data "$1" --com1 none --script start.txt \
        </dev/null >out.txt 2>&1 || fail "the start in $1 ended early" out.txt
    grep -q "Can't run without" out.txt screen.txt && fail "no map list in $1" screen.txt
    grep -q "MAP is defaulted to Lat/Long/Rng" screen.txt || fail "no map in $1" screen.txt
}

mkdir made
printf 'my own notes\r\n' > made/NOTES.TXT
"$bin" --data made --init-folder 2>init.txt || fail "--init-folder failed" init.txt
for f in MAPLIST.ZLT RESTORE.TNC CAPGRID.dat dxcalls.dat README/README.TNC; do
    cmp -s "$ZOLT_SHARE/$f" "made/$f" || fail "--init-folder left out $f" init.txt
done
[ "$(ls made/MAPS | wc -l)" = "$(ls "$ZOLT_SHARE/MAPS" | wc -l)" ] || fail "maps left out"
for sub in BAKS HSTS LOGS; do [ -d "made/$sub" ] || fail "no $sub"; done
[ "$(cat made/NOTES.TXT)" = $'my own notes\r' ] || fail "NOTES.TXT changed"
grep -q "added .* shipped files" init.txt || fail "the filling was not said" init.txt
start made

# Without --init-folder the first start fills it as well.
mkdir plain
start plain
cmp -s "$ZOLT_SHARE/MAPLIST.ZLT" plain/MAPLIST.ZLT || fail "the start did not fill the folder"

# The operator's own map list and a changed RESTORE.TNC outlive a second --init-folder,
# which brings back only what was deleted.
printf 'mine\r\n' > made/RESTORE.TNC
rm made/MAPS/AFRICA.MAP
"$bin" --data made --init-folder 2>init.txt || fail "--init-folder failed" init.txt
[ "$(cat made/RESTORE.TNC)" = $'mine\r' ] || fail "RESTORE.TNC overwritten"
cmp -s "$ZOLT_SHARE/MAPS/AFRICA.MAP" made/MAPS/AFRICA.MAP || fail "AFRICA.MAP not brought back"
echo ok

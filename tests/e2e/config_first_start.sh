#!/usr/bin/env bash
# A new station folder: the first start asks the new-user questions, alt-S S saves the
# configuration, and the next start reads it without asking. The same with the /HF switch.
set -eu
source "$(dirname "$0")/lib/steps.sh"
bin="${ZOLT_BINARY_DIR:?}/zolt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/station"
export ZOLT_SHARE="${ZOLT_SOURCE_DIR:?}/data"
# Relative paths on the command line: an argument starting with "/" would be read as the
# configuration switch.
cd "$work"

# Runs zolt on the station folder with a script; extra arguments go first.
run() {
    local script=$1
    shift
    timeout 60 "$bin" "$@" --headless --data station --com1 none --script "$script" \
        </dev/null >"$work/out.txt" 2>&1 || { echo "zolt failed:"; cat "$work/out.txt"; exit 1; }
}
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

# The dialogue: callsign, then ENTER for every default.
dialogue() {
    local ext=$1
    cat <<EOS
wait 1
textdump $work/ask.txt
$(new_user n3xyz)
wait 2
$(save_setup "$ext")
wait 1
textdump $work/saved.txt
wait 3
exit
EOS
}
cat > "$work/again.txt" <<EOS
wait 2
textdump $work/again-screen.txt
exit
EOS

dialogue "" > first.txt
run first.txt
[ -d "$folder/BAKS" ] || fail "the station folder was not prepared"
rm -f "$folder"/CFIG59d.* && run first.txt
grep -q "Enter your  CALLSIGN or USERID ?" "$work/ask.txt" || fail "no new-user dialogue" "$work/ask.txt"
cfg="$folder/CFIG59d.ZLT"
[ -f "$cfg" ] || fail "alt-S S wrote no configuration" "$work/saved.txt"
grep -q "Saving Config to \\\\CFIG59d.ZLT..." "$work/saved.txt" || fail "no saving notice" "$work/saved.txt"
[ "$(wc -l < "$cfg")" = 60 ] || fail "the configuration has $(wc -l < "$cfg") lines" "$cfg"
[ "$(grep -c $'\r$' "$cfg")" = 60 ] || fail "lines do not end in CR LF" "$cfg"
line1=$(head -1 "$cfg" | tr -d '\r')
[[ "$line1" == "N3XYZ     "??????" "* ]] || fail "own line: $line1"
[[ "$line1" == *"0000.00N/00000.00W/NewUser" ]] || fail "own line: $line1"
sed -n 14p "$cfg" | grep -q "^ 750 , Maximum time period between packets"$'\r'"$" || fail "line 14" "$cfg"

run again.txt
grep -q "CALLSIGN or USERID" "$work/again-screen.txt" && fail "the dialogue ran again" "$work/again-screen.txt"

# /HF: a file of its own, named with H, F and a space, which the station started with /HF reads.
dialogue "/HF" > hf.txt
run hf.txt /HF
grep -q "Enter your  CALLSIGN or USERID ?" "$work/ask.txt" || fail "/HF: no dialogue without its file"
hf=$(ls "$folder" | grep -i '^CFIG59d\.HF' || true)
[ -n "$hf" ] || fail "/HF: no CFIG59d.HF written" "$work/saved.txt"
grep -q "Saving Config to \\\\CFIG59d.HF ..." "$work/saved.txt" || fail "/HF: notice" "$work/saved.txt"
run again.txt /HF
grep -q "CALLSIGN or USERID" "$work/again-screen.txt" && fail "/HF: the dialogue ran again"
echo ok

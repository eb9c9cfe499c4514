#!/usr/bin/env bash
# Keys typed ahead are kept in order, as a PC's keyboard buffer keeps them: every answer of
# the new-user dialogue typed at once before its first question, the save typed while the
# station still initialises its simulated TNC, then a message typed during the first beacon.
set -eu
bin="${ZOLT_BINARY_DIR:?}/zolt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZOLT_SHARE="${ZOLT_SOURCE_DIR:?}/data"
cd "$work"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

# Callsign, TNC on COM1 at 1200 baud, HF, KAM, Zulu clock, zone -8, no sensor; then Alt-S Save
# with the default extension, and S for a message to N0ABC.
cat > ahead.txt <<EOS
type kd9xyz
key ENTER
type 1
key ENTER
type 1200
key ENTER
type HF
key ENTER
type KAM
key ENTER
type Z
key ENTER
type -8
key ENTER
key ENTER
key ALT-S
type S
key ENTER
wait 2.2
type S
type N0ABC
key ENTER
type Test Hill tonight
key ENTER
wait 12
textdump $work/screen.txt
exit
EOS
timeout 60 "$bin" --headless --data station --com1 sim --script ahead.txt </dev/null >out.txt 2>&1 ||
    fail "zolt failed" out.txt
cfg=station/CFIG59d.ZLT
[ -f "$cfg" ] || fail "the configuration was not saved" screen.txt
line() { sed -n "$1p" "$cfg" | tr -d '\r'; }
[ "$(line 1 | cut -c1-9)" = "KD9XYZ   " ] || fail "callsign: $(line 1)" "$cfg"
[ "$(line 4)" = "COM1:" ] || fail "TNC port" "$cfg"
[ "$(line 7)" = "-1 " ] || fail "KAM" "$cfg"
[ "$(line 9)" = "1200" ] || fail "baud rate" "$cfg"
[ "$(line 17)" = "-1 " ] || fail "HF" "$cfg"
[ "$(line 19)" = "NONE" ] || fail "sensor port" "$cfg"
[ "$(line 34)" = "-8 " ] || fail "time zone" "$cfg"
[ "$(line 35)" = "-1 " ] || fail "Zulu clock" "$cfg"
grep -q "To N0ABC    :Test Hill tonight" screen.txt || fail "the message typed ahead" screen.txt
echo ok

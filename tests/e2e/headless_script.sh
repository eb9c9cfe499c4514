#!/usr/bin/env bash
# A scripted headless run: screenshot and text dump at both screen heights.
set -eu
bin="${ZOLT_BINARY_DIR:?}/zolt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for mode in ega cga; do
    # A station folder that does not exist yet: the first start makes it from the shipped
    # data and opens the new-user dialogue, with the prompt framed on row 25.
    folder="$work/station-$mode"
    extra=()
    [ "$mode" = cga ] && extra=(--cga)
    cat > "$work/s.txt" <<EOS
wait 1
screenshot $work/$mode.png
textdump $work/$mode.txt
exit
EOS
    ZOLT_SHARE="${ZOLT_SOURCE_DIR:?}/data" timeout 60 "$bin" --headless --data "$folder" \
        --com1 none --script "$work/s.txt" "${extra[@]}" </dev/null >"$work/out.txt" 2>&1 || {
        echo "zolt failed ($mode):"; cat "$work/out.txt"; exit 1; }
    size=$(python3 -c "import struct,sys;d=open(sys.argv[1],'rb').read(24);print('%dx%d'%struct.unpack('>II',d[16:24]))" "$work/$mode.png")
    want=640x350
    [ "$mode" = cga ] && want=640x200
    [ "$size" = "$want" ] || { echo "screenshot is $size, want $want ($mode)"; exit 1; }
    rows=$(wc -l < "$work/$mode.txt")
    [ "$rows" = 25 ] || { echo "text dump has $rows rows ($mode)"; exit 1; }
    row25=$(sed -n 25p "$work/$mode.txt")
    [ -f "$folder/MAPLIST.ZLT" ] && [ -d "$folder/BAKS" ] && [ -d "$folder/HSTS" ] || {
        echo "the station folder was not filled ($mode)"; exit 1; }
    case "$row25" in
        *"***|  Packet Processing is SUSPENDED while blue-boxed PROMPTS are visible |***"*) ;;
        *) echo "row 25 is: $row25"; exit 1 ;;
    esac
done
echo "2 passed, 0 failed"

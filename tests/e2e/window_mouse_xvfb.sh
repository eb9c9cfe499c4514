#!/bin/bash
# The station in a real (virtual) X window, driven as a user would with xdotool: the window
# carries the icon, a click on the own station hooks it, a wheel turn zooms in, F11 fills the
# screen and shows the picture by whole multiples with black borders, F11 again gives the
# window back.
set -uo pipefail
src="${ZOLT_SOURCE_DIR:?}"
bin="${ZOLT_BINARY_DIR:?}/zolt"
for tool in xvfb-run xdotool xwininfo xprop python3; do
    command -v "$tool" >/dev/null || { echo "$tool not installed; skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

"$bin" --data "$work/st" --init-folder >/dev/null || fail "no station folder"
cp -r "$src/data/demo/." "$work/st/"
# Each step waits for the files of the one before; the station's script takes its pictures
# a few seconds after each of them.
cat >"$work/script.txt" <<EOS
wait 3
textdump $work/t0.txt
wait 3
textdump $work/t1.txt
screenshot $work/s1.png
wait 3
textdump $work/t2.txt
wait 3
windowshot $work/w3.png
screenshot $work/s3.png
wait 3
windowshot $work/w4.png
exit
EOS

cat >"$work/drive.sh" <<'EOS'
#!/bin/bash
# Runs beside the station inside the X session.
work="$1"
until_file() { for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done; return 1; }
until_file "$work/t0.txt" || exit 1
wid=$(xdotool search --name '^ZOLT$' | head -1)
[ -n "$wid" ] || exit 1
xwininfo -id "$wid" | awk '/Width:|Height:/ { print $2 }' | paste -sd x >"$work/size0.txt"
xprop -id "$wid" _NET_WM_ICON | head -c 200 >"$work/icon.txt"
# The own station sits at the centre of the 640 x 350 picture: 2 x 3 window pixels each.
xdotool mousemove --window "$wid" $((2 * 320 + 1)) $((3 * 175 + 1)) click 1
until_file "$work/t1.txt" || exit 1
xdotool click 4
until_file "$work/t2.txt" || exit 1
xdotool key F11
sleep 1
xwininfo -id "$wid" | awk '/Width:|Height:/ { print $2 }' | paste -sd x >"$work/size3.txt"
until_file "$work/w3.png" || exit 1
xdotool key F11
sleep 1
xwininfo -id "$wid" | awk '/Width:|Height:/ { print $2 }' | paste -sd x >"$work/size4.txt"
EOS
cat >"$work/session.sh" <<'EOS'
#!/bin/bash
bash "$3" "$4" &
driver=$!
timeout 60 "$1" --data "$4/st" --com1 sim --script "$2" >"$4/out.txt" 2>&1
status=$?
wait $driver || echo "driver failed" >>"$4/out.txt"
exit $status
EOS
timeout 90 xvfb-run -a -s "-screen 0 1600x1200x24" \
    bash "$work/session.sh" "$bin" "$work/script.txt" "$work/drive.sh" "$work" ||
    fail "the station under X failed" "$work/out.txt"
grep -q "driver failed" "$work/out.txt" && fail "xdotool could not drive the window" "$work/out.txt"

# A 1600 x 1200 screen holds a window of 2 x 3 whole multiples.
[ "$(cat "$work/size0.txt")" = 1280x1050 ] || fail "window size $(cat "$work/size0.txt")"
grep -q "^ Rng  16 Miles" "$work/t0.txt" || fail "no map at range 16" "$work/t0.txt"
grep -q "Icon (64 x 64)" "$work/icon.txt" || fail "no window icon" "$work/icon.txt"
grep -q "^Hooked N0DEMO" "$work/t1.txt" || fail "the click hooked nothing" "$work/t1.txt"
grep -q "^ Rng   8 Miles" "$work/t2.txt" || fail "the wheel did not zoom in" "$work/t2.txt"
[ "$(cat "$work/size3.txt")" = 1600x1200 ] || fail "full screen: $(cat "$work/size3.txt")"
[ "$(cat "$work/size4.txt")" = 1280x1050 ] || fail "back from full screen: $(cat "$work/size4.txt")"

# The full-screen picture: the screenshot at 2 x 3, centred, black around it.
python3 - "$work/w3.png" "$work/s3.png" <<'PY' || fail "the full-screen picture is not the screen's"
import struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    pos, chunks = 8, {}
    idat = b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
        pos += 12 + n
    w, h, depth, ctype = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    bpp = {2: 3, 6: 4}.get(ctype, 1)
    bits = depth * bpp
    stride = (w * bits + 7) // 8
    raw = zlib.decompress(idat)
    rows, prev = [], bytearray(stride)
    step = max(1, bits // 8)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = prev[i]
            c = prev[i - step] if i >= step else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    def px(x, y):
        r = rows[y]
        if ctype in (2, 6):
            return tuple(r[x * bpp:x * bpp + 3])
        i = (r[x * depth // 8] >> (8 - depth - (x * depth) % 8)) & ((1 << depth) - 1)
        pal = chunks[b"PLTE"]
        return tuple(pal[i * 3:i * 3 + 3])
    return w, h, px

W, H, win = read_png(sys.argv[1])
w, h, shot = read_png(sys.argv[2])
assert (W, H) == (1600, 1200), (W, H)
x0, y0 = (W - 2 * w) // 2, (H - 3 * h) // 2
bad = 0
for y in range(0, H, 5):
    for x in range(0, W, 3):
        inside = x0 <= x < x0 + 2 * w and y0 <= y < y0 + 3 * h
        want = shot((x - x0) // 2, (y - y0) // 3) if inside else (0, 0, 0)
        if win(x, y) != want:
            bad += 1
assert bad == 0, bad
PY
echo ok

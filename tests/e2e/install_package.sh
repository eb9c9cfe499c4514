#!/usr/bin/env bash
# Installed as users get it: the Debian package of this build is installed by dpkg into a
# scratch root (its dependencies checked against this machine's packages), and the installed
# station is started headless in a new station folder under a scratch home, with the source
# and build trees out of sight; its manual pages render. The tree `make install` writes to
# another prefix runs the same way.
set -eu
source "$(dirname "$0")/lib/steps.sh"
src="${ZOLT_SOURCE_DIR:?}"
build="${ZOLT_BINARY_DIR:?}"
for tool in cpack dpkg dpkg-deb dpkg-query man; do
    command -v "$tool" >/dev/null || { echo "no $tool on this machine"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed" "$work/cpack.log"
deb=$(ls "$work"/pkg/zolt_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no package" "$work/cpack.log"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zolt ] || fail "package name: $(field Package)"
[ "$(field Version)" = "${ZOLT_VERSION:?}" ] || fail "package version: $(field Version)"
[ "$(field Section)" = hamradio ] || fail "section: $(field Section)"
depends=$(field Depends)
for need in libsdl2- libpng console-setup-linux libc6; do
    [[ "$depends" == *"$need"* ]] || fail "Depends lacks $need: $depends"
done

# A scratch dpkg database that holds this machine's entries of the declared dependencies, so
# that dpkg checks them as it would on a user's machine.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/available"
: >"$root/var/lib/dpkg/status"
for dep in $(echo "$depends" | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/[[:space:]]//g' | sort -u); do
    dpkg-query -s "$dep" >>"$root/var/lib/dpkg/status" 2>/dev/null ||
        fail "the dependency $dep is not a package installed here"
    echo >>"$root/var/lib/dpkg/status"
done
dpkg --root="$root" --force-not-root --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 ||
    fail "dpkg refused the package" "$work/dpkg.log"

for f in usr/bin/zolt usr/bin/kelvo usr/bin/trasko usr/bin/tncsim usr/bin/sim-wx usr/bin/sim-df usr/bin/netsim \
    usr/bin/zolt-maps usr/share/man/man1/zolt-maps.1.gz \
    usr/share/zolt/MAPLIST.ZLT usr/share/zolt/RESTORE.TNC usr/share/zolt/CAPGRID.dat \
    usr/share/zolt/demo/CFIG59d.ZLT usr/share/applications/zolt.desktop \
    usr/share/icons/hicolor/48x48/apps/zolt.png usr/share/icons/hicolor/128x128/apps/zolt.png \
    usr/share/doc/zolt/copyright; do
    [ -e "$root/$f" ] || fail "the package lacks /$f"
done
[ -z "$(ls "$root/usr/share/zolt/captures")" ] && fail "the package lacks the captures"
grep -q "^License: GPL-3+" "$root/usr/share/doc/zolt/copyright" ||
    fail "the copyright file names no licence of the programs" "$root/usr/share/doc/zolt/copyright"
maps=$(ls "$src/data/MAPS" | wc -l)
[ "$(ls "$root/usr/share/zolt/MAPS" | wc -l)" = "$maps" ] || fail "not all $maps maps are packaged"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/zolt.desktop" >"$work/desktop.txt" 2>&1 ||
        fail "the desktop entry is not valid" "$work/desktop.txt"
fi
grep -q '^Exec=zolt$' "$root/usr/share/applications/zolt.desktop" || fail "the entry starts no zolt"
# No path of the trees is compiled in; a sanitizer build keeps its sources' names for its
# diagnostics, but no path to data.
paths=(-e "$build" -e "$src/data")
grep -q -- -fsanitize "$build/CMakeCache.txt" || paths+=(-e "$src")
grep -lF "${paths[@]}" "$root"/usr/bin/* >"$work/paths.txt" &&
    fail "build-tree paths compiled into:" "$work/paths.txt"

# Runs a command with the source and build trees hidden under empty folders when this
# machine allows a private mount table, and with only the basic environment.
hidden() {
    local keep=(PATH=/usr/bin:/bin HOME="$work/home" LC_ALL=C)
    [ -n "${ASAN_OPTIONS:-}" ] && keep+=(ASAN_OPTIONS="$ASAN_OPTIONS")
    local ns=()
    if unshare -m --propagation private true 2>/dev/null; then
        ns=(unshare -m --propagation private)
    elif unshare -rm --propagation private true 2>/dev/null; then
        ns=(unshare -rm --propagation private)
    fi
    if [ ${#ns[@]} -gt 0 ]; then
        "${ns[@]}" env -i "${keep[@]}" bash -c \
            'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' \
            hide "$build" "$src" "$@"
    else
        env -i "${keep[@]}" "$@"
    fi
}

mkdir -p "$work/home" "$work/run"
cd "$work/run"
cat > first.txt <<EOS
wait 1
textdump ask.txt
$(new_user n0abc)
wait 2
$(save_setup "")
wait 2
textdump map.txt
$(quit_station)
exit
EOS
hidden timeout 60 "$root/usr/bin/zolt" --headless --script first.txt </dev/null >out.txt 2>&1 ||
    fail "the installed zolt failed" out.txt
folder="$work/home/.local/share/zolt"
grep -q "Enter your  CALLSIGN or USERID ?" ask.txt || fail "no new-user dialogue" ask.txt
[ "$(ls "$folder/MAPS" 2>/dev/null | wc -l)" = "$maps" ] ||
    fail "the new station folder was not filled from /usr/share/zolt" out.txt
[ -f "$folder/CFIG59d.ZLT" ] || fail "the configuration was not saved" map.txt
head -1 "$folder/CFIG59d.ZLT" | grep -q '^N0ABC ' || fail "own line" "$folder/CFIG59d.ZLT"
[ -f "$folder/BAKS/BACKUP.BK" ] || fail "quitting wrote no BAKS/BACKUP.BK" out.txt

# zolt-maps from the package: the detailed maps of another area into a new station folder,
# with a list that keeps the world, continent and state maps; the selection rule over that
# list picks one of the new maps for a 2-mile view at that home, and so does the station.
[[ "$(field Recommends)" == *gmt* ]] || fail "Recommends lacks gmt: $(field Recommends)"
[ -f "$root/usr/share/zolt-maps/labels.csv" ] || fail "the package lacks zolt-maps' place names"
if command -v gmt >/dev/null && gmt coast -R-122.4/-122.3/47.5/47.6 -W -M -Df >/dev/null 2>&1; then
    hidden timeout 250 "$root/usr/bin/zolt-maps" --home 47.6,-122.3 --data sea >maps.txt 2>&1 ||
        fail "zolt-maps failed" maps.txt
    grep -q "^\[1/8\] 256-mile views" maps.txt || fail "zolt-maps showed no progress" maps.txt
    for m in WORLD NAMERICA USA WA; do
        grep -q "^$m\.MAP," sea/MAPLIST.ZLT || fail "the list lost $m.MAP" sea/MAPLIST.ZLT
    done
    # The last listed map that holds the whole view wins.
    pick=$(awk -F, -v lat=47.6 -v lon=122.3 -v range=2 '
        function abs(v) { return v < 0 ? -v : v }
        go && abs(lon - $3) * 60 * cos(lat * 3.14159265 / 180) + range < $4 &&
            abs(lat - $2) * 60 + range < $4 { pick = $1 }
        /^\* BEGIN \*/ { go = 1 }
        END { print pick }' sea/MAPLIST.ZLT)
    [[ "$pick" == ZLT002* ]] || fail "a 2-mile view at home picks $pick" sea/MAPLIST.ZLT
    [ -s "sea/MAPS/$pick" ] || fail "sea/MAPS/$pick was not written"
    cat > sea.txt <<EOS
wait 1
$(new_user n0abc)
wait 2
key PGDN
wait 0.3
key PGDN
wait 0.3
key PGDN
wait 0.3
textdump sea-map.txt
exit
EOS
    hidden timeout 60 "$root/usr/bin/zolt" --headless --data sea --script sea.txt </dev/null \
        >out.txt 2>&1 || fail "the installed zolt failed on the new maps" out.txt
    head -1 sea-map.txt | grep -q "^ Rng   2 Miles .*ReDrawing $pick" ||
        fail "the station did not draw $pick" sea-map.txt
else
    echo "gmt with full-resolution shores is not installed: zolt-maps not run"
fi

for p in zolt kelvo trasko tncsim sim-wx sim-df zolt-maps netsim; do
    [ "$(hidden "$root/usr/bin/$p" --version | head -1)" = "$p $ZOLT_VERSION" ] ||
        fail "$p --version: $(hidden "$root/usr/bin/$p" --version 2>&1)"
    page="$root/usr/share/man/man1/$p.1.gz"
    MANWIDTH=80 LC_ALL=C man --warnings -l "$page" >page.txt 2>warn.txt || fail "man -l $p" warn.txt
    [ -s warn.txt ] && fail "man -l $p warns" warn.txt
    grep -q "^NAME" page.txt && grep -q "^OPTIONS" page.txt || fail "$p(1) renders badly" page.txt
done

# make install PREFIX=...: a tree that works wherever it lies.
prefix="$work/opt/zolt"
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1 ||
    fail "cmake --install failed" "$work/install.log"
mv "$prefix" "$work/moved"
cat > again.txt <<EOS
wait 1
textdump again-ask.txt
exit
EOS
hidden timeout 60 "$work/moved/bin/zolt" --headless --data moved-station --script again.txt \
    </dev/null >out.txt 2>&1 || fail "the moved zolt failed" out.txt
grep -q "CALLSIGN" again-ask.txt || fail "the moved zolt asked nothing" again-ask.txt
[ -f moved-station/MAPLIST.ZLT ] || fail "the moved zolt found no shipped data" out.txt
echo ok

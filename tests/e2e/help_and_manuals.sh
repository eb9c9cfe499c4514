#!/usr/bin/env bash
# Every program answers --version with the build's version and its licence, and --help with
# the options its manual page describes: the options defined in each (help lines starting
# with an option, the tags of the page's OPTIONS), and those of the usage line and the
# page's SYNOPSIS, must be the same. A new option needs both. The pages render without warnings.
set -u
build="${ZOLT_BINARY_DIR:?}"
command -v man >/dev/null || { echo "no man on this machine"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
problem() { echo "$1"; failed=$((failed + 1)); }
opt='(--[a-z0-9][a-z0-9-]*|/[A-Z]+)'

# The options of a help text or a rendered page: "defined" or "synopsis".
help_options() {  # help_options FILE KIND
    if [ "$2" = defined ]; then
        grep -oE "^  $opt" "$1" | sed 's/^  //'
    else
        sed '/^$/q' "$1" | grep -oE "\\[$opt" | tr -d '['
    fi | sort -u
}
page_options() {  # page_options FILE KIND
    if [ "$2" = defined ]; then
        sed -n '/^OPTIONS/,/^[A-Z]/p' "$1" | grep -oE "^ {7}$opt" | sed 's/^ *//'
    else
        sed -n '/^SYNOPSIS/,/^[A-Z]/p' "$1" | grep -oE "\\[$opt" | tr -d '['
    fi | sort -u
}
differ() {  # differ WHAT A-NAME A-FILE B-NAME B-FILE
    local only
    only=$(comm -23 "$3" "$5" | tr '\n' ' ')
    [ -n "$only" ] && problem "$1: in $2, not in $4: $only"
    only=$(comm -13 "$3" "$5" | tr '\n' ' ')
    [ -n "$only" ] && problem "$1: in $4, not in $2: $only"
    [ -z "$(comm -3 "$3" "$5")" ]
}

for p in zolt kelvo trasko tncsim sim-wx sim-df zolt-maps netsim; do
    before=$failed
    bin="$build/$p"
    [ -x "$bin" ] || { problem "$p: not built"; continue; }
    version=$("$bin" --version 2>&1)
    [ "$(head -1 <<<"$version")" = "$p ${ZOLT_VERSION:?}" ] || problem "$p --version: $version"
    grep -q "^License GPL-3.0-or-later" <<<"$version" || problem "$p --version names no licence"
    "$bin" --help >"$work/help" 2>&1 || problem "$p --help ends with a failure"
    page="$build/man/$p.1"
    [ -f "$page" ] || { problem "$p: no manual page $page"; continue; }
    MANWIDTH=200 LC_ALL=C man --warnings -l "$page" 2>"$work/warn" | col -bx >"$work/page"
    [ -s "$work/warn" ] && problem "$p(1) warns: $(head -3 "$work/warn")"
    grep -q "^NAME" "$work/page" || problem "$p(1) does not render"
    head -1 "$work/page" | grep -qi "^$p(1)" || problem "$p(1) is titled $(head -1 "$work/page")"
    grep -q "zolt $ZOLT_VERSION" "$work/page" || problem "$p(1) does not carry the version"
    for kind in defined synopsis; do
        help_options "$work/help" $kind >"$work/h.$kind"
        page_options "$work/page" $kind >"$work/m.$kind"
    done
    for must in --help --version; do
        grep -qx -- "$must" "$work/h.defined" || problem "$p --help does not list $must"
    done
    [ -s "$work/h.synopsis" ] || problem "$p --help has no usage line"
    differ "$p options" "--help" "$work/h.defined" "$p(1) OPTIONS" "$work/m.defined"
    differ "$p usage" "--help usage" "$work/h.synopsis" "$p(1) SYNOPSIS" "$work/m.synopsis"
    # Every option of the usage line is described.
    only=$(comm -23 "$work/h.synopsis" "$work/h.defined" | tr '\n' ' ')
    [ -n "$only" ] && problem "$p --help: usage names undescribed $only"
    [ "$failed" = "$before" ] && passed=$((passed + 1))
done
echo "$passed programs agree with their pages; $failed problems"
[ "$failed" = 0 ]

# Shared by the benchmark scripts. Sourced; sets `build` and `here` and gives
# `count_instructions TOGGLE PROGRAM ARGS...` and `report`.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZOLT_BINARY_DIR:-$here/build/release}"

# Checks that valgrind and the program are there; exits the script quietly when not.
need_bench() {
    if ! command -v valgrind >/dev/null; then echo "valgrind not installed: skipped"; exit 0; fi
    [ -x "$1" ] || { echo "$1 not built: skipped"; exit 0; }
}

# Instructions executed inside the function TOGGLE (and what it calls). The program's own
# output goes to the file $BENCH_STDOUT when that is set.
count_instructions() {
    local toggle=$1 out
    shift
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$toggle" "$@" \
        >"${BENCH_STDOUT:-/dev/null}" 2>/dev/null
    callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
    rm -f "$out"
}

# One row: what, the figure measured, the goal it must not exceed, the unit.
report() {
    local what=$1 measured=$2 goal=$3 unit=$4 verdict=met
    awk -v m="$measured" -v g="$goal" 'BEGIN { exit !(m + 0 > g + 0) }' && verdict=MISSED
    printf '%-58s %14s %-12s goal at most %-10s %s\n' "$what" "$measured" "$unit" "$goal" "$verdict"
}

# Shared by the callgrind scripts: instruction counts of one function of a benchmark program.
# Sourced; sets `build` and gives `count_instructions TOGGLE PROGRAM ARGS...`.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZOLT_BINARY_DIR:-$here/build/release}"

# Checks that valgrind and the program are there; exits the script quietly when not.
need_bench() {
    if ! command -v valgrind >/dev/null; then echo "valgrind not installed: skipped"; exit 0; fi
    [ -x "$1" ] || { echo "$1 not built: skipped"; exit 0; }
}

count_instructions() {
    local toggle=$1 out
    shift
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$toggle" "$@" \
        >/dev/null 2>&1
    callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
    rm -f "$out"
}

#!/usr/bin/env bash
# Runs the fuzz programs of a fuzz build for a time each and fails on any finding.
#   run.sh [--build DIR] [--seconds N] [--jobs N] [--workers N] [--scratch] [NAME...]
# Without names it runs every program in DIR (default build/fuzz), --jobs at a time (default
# 1), each as --workers processes that share their corpus (default 1); the executions shown
# are those of all its workers. Each grows a working corpus in DIR/fuzz-corpus/NAME from the
# seeds of tests/fuzz/corpus/NAME (the seeds themselves are never written); --scratch starts from the
# seeds alone and keeps nothing (the ctest runs). An input that breaks an invariant or
# crashes is kept in DIR/fuzz-findings/NAME/: once the reader is fixed it goes into the
# corpus and into a test. Every run adds its executions to DIR/fuzz-findings/executions.log.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$here/../../build/fuzz
seconds=60
jobs=1
workers=1
scratch=0
names=()
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --workers) workers=$2; shift 2 ;;
        --scratch) scratch=1; shift ;;
        -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
        *) names+=("$1"); shift ;;
    esac
done
build=$(cd "$build" && pwd) || exit 2
programs=$build/tests/fuzz
if [ ${#names[@]} -eq 0 ]; then
    for p in "$programs"/*_fuzz; do [ -x "$p" ] && names+=("$(basename "$p" _fuzz)"); done
fi
if [ ${#names[@]} -eq 0 ]; then
    echo "run.sh: no fuzz programs in $programs (cmake --preset fuzz first)" >&2
    exit 2
fi
# The targets write their station's files for every input: in memory that costs a fraction.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# No allocation stacks in a report unless asked for: recording them costs a tenth to a fifth
# of the time. A report still shows where the fault is; run the kept input on the ASan build
# for the rest.
case ":${ASAN_OPTIONS:-}:" in
    *:malloc_context_size=*) ;;
    *) export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}malloc_context_size=0 ;;
esac
findings=$build/fuzz-findings
mkdir -p "$findings"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# One program for the given time; its summary line goes to results/NAME.
fuzz_one() {
    local name=$1 program=$programs/${1}_fuzz seeds=$here/corpus/$1
    local work out=$results/$1.out dict=()
    if [ ! -x "$program" ]; then
        echo "$name - - - no-program" >"$results/$name"
        return
    fi
    local seed=()
    if [ $scratch = 1 ]; then
        # The same mutations every time, so that a short run shows the same as the last one.
        work=$results/$name.corpus
        seed=(-seed=1)
    else
        work=$build/fuzz-corpus/$name
    fi
    mkdir -p "$work" "$findings/$name"
    [ -f "$here/$name.dict" ] && dict=(-dict="$here/$name.dict")
    # The working corpus comes first: new inputs are written there, never into the seeds.
    local w status=0 runs=0 new=0 found=""
    for w in $(seq 1 "$workers"); do
        "$program" "$work" "$seeds" "${dict[@]}" "${seed[@]}" -max_total_time="$seconds" \
            -timeout=20 -rss_limit_mb=3072 -detect_leaks=0 -print_final_stats=1 \
            -artifact_prefix="$findings/$name/" >"$out.$w" 2>&1 &
    done
    for w in $(seq 1 "$workers"); do wait -n || status=$?; done
    for w in $(seq 1 "$workers"); do
        local r n f
        r=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out.$w" | tail -1)
        n=$(sed -n 's/^stat::new_units_added: *//p' "$out.$w" | tail -1)
        f=$(grep -oE "(Test unit|artifact) written to [^ ]+" "$out.$w" | awk '{print $NF}' |
            head -1)
        runs=$((runs + ${r:-0}))
        new=$((new + ${n:-0}))
        if [ -n "$f" ] && [ -z "$found" ]; then
            found=$f
            cp "$out.$w" "$out"
        fi
    done
    [ -f "$out" ] || cp "$out.1" "$out"
    local result=ok
    if [ -n "$found" ]; then
        result=finding
    elif [ $status -ne 0 ]; then
        # Ctrl-C stops the workers with a failing status but finds nothing.
        result=finding
        grep -q "libFuzzer: run interrupted" "$out".* && result=interrupted
    fi
    local size
    size=$(ls "$work" | wc -l)
    if [ $result = finding ]; then
        echo "$name $runs $new $size FINDING ${found:-exit $status}" >"$results/$name"
        cp "$out" "$findings/$name/last-run.log"
    else
        echo "$name $runs $new $size $result" >"$results/$name"
    fi
    echo "$(date -u +%FT%TZ) $name $runs $result" >>"$findings/executions.log"
}

running=0
for name in "${names[@]}"; do
    fuzz_one "$name" &
    running=$((running + 1))
    if [ $running -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

failed=0
printf '%-18s %12s %8s %8s  %s\n' target executions new corpus result
for name in "${names[@]}"; do
    read -r n runs new size result rest <"$results/$name"
    printf '%-18s %12s %8s %8s  %s\n' "$n" "$runs" "$new" "$size" "$result${rest:+ $rest}"
    [ "$result" = ok ] || failed=1
done
if [ $failed = 1 ]; then
    for name in "${names[@]}"; do
        read -r _ _ _ _ result _ <"$results/$name"
        [ "$result" = FINDING ] && { echo "--- $name"; tail -40 "$results/$name.out"; }
    done
fi
exit $failed

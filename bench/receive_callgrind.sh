#!/usr/bin/env bash
# Instructions per monitored line: 100,000 lines through the reception loop, counted by
# callgrind.
set -eu
source "$(dirname "$0")/callgrind_lib.sh"
bench="$build/bench/receive_bench"
need_bench "$bench"
ir=$(count_instructions 'countedFeed' "$bench" --once)
echo "receivePackets: $ir instructions for 100000 lines, $((ir / 100000)) per line"

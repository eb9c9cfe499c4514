#!/bin/bash
# The SDL window front end against a real (virtual) X server.
set -uo pipefail
bin="${ZOLT_BINARY_DIR:?}/tests/platform_tests"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run not installed; skipped"
    exit 0
fi
out=$(ZOLT_SCREEN_WIDTH=1280 timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$bin" --gtest_filter='WindowDisplay.RealWindow*' 2>&1)
status=$?
echo "$out"
[ $status -eq 0 ] || { echo "window test failed ($status)"; exit 1; }
# Skipped would mean no display reached the tests: that is a failure here.
grep -q '^\[  PASSED  \] [0-9]* test' <<<"$out" && ! grep -q 'SKIPPED' <<<"$out" ||
    { echo "window tests did not run"; exit 1; }

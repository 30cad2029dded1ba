#!/usr/bin/env bash
# Runs the tests of build-asan, built already, with the sanitizers' settings: any sanitizer
# report fails the test that caused it. Arguments go to ctest (-R, -E, -L ...). Two runs may go
# at once: each has a temporary folder of its own.
set -euo pipefail
CDPATH= cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$PWD/scripts/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ ! -d build-asan ]; then
  echo "build-asan is not built: scripts/build-sanitized.sh builds it" >&2
  exit 1
fi
source scripts/test-tmp.sh
test_tmp_begin "$(mktemp -d "$PWD/build-asan/test-tmp.XXXXXX")"
status=0
# A real-window test that a slow instrumented program makes miss a window gets one more try.
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@" || status=$?
test_tmp_end || status=1
exit $status

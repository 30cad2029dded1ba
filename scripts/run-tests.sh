#!/usr/bin/env bash
# Runs the tests of a build made already; arguments go to ctest (-R, -E, -L ...).
#   run-tests.sh [ARGS]               build/
#   run-tests.sh --sanitized [ARGS]   build-asan/ (scripts/build-sanitized.sh), with the
#                                     sanitizers' settings: any report fails the test that made it
# Several runs of one build may go at once: each has a temporary folder of its own.
set -euo pipefail
CDPATH= cd "$(dirname "$0")/.."
build=build
retry=()
if [ "${1:-}" = --sanitized ]; then
  shift
  build=build-asan
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:suppressions='$PWD/scripts/asan.supp'"
  export LSAN_OPTIONS="suppressions='$PWD/scripts/lsan.supp':print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # A real-window test that a slow instrumented program makes miss a window gets one more try.
  retry=(--repeat until-pass:2)
fi
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "$build is not built: ./test.sh builds build, scripts/build-sanitized.sh build-asan" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
source scripts/test-tmp.sh
test_tmp_begin "$(mktemp -d "$PWD/$build/test-tmp.XXXXXX")"
# Each run's folder has a name of its own: one that is stopped removes its folder on the way out.
trap 'rm -rf "$test_tmp"; exit 130' INT TERM
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "${retry[@]}" "$@" || status=$?
test_tmp_end || status=1
exit $status

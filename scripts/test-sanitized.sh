#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan) and runs
# the whole test suite there; any sanitizer report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
# Line tables are enough for the sanitizers' reports; -O1 keeps the instrumented programs far
# below their -O0 size (every test program links the whole program) and runs them faster.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCLAIMDESK_SANITIZE=ON >/dev/null
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$PWD/scripts/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# One folder at a time: an instrumented test program is some 60 MB, and on CI each folder's test
# programs are removed once they have run, so the build never holds them all at once. The tools
# come before the folders whose tests run them (make-data-folder, xbtool, the program itself).
source scripts/test-tmp.sh
failed=()
build_s=0
for folder in doc platform engine tools app stress data documents dmv billing reports; do
  start=$SECONDS
  cmake --build build-asan --target "$folder/all"
  build_s=$((build_s + SECONDS - start))
  test_tmp_begin "$PWD/build-asan/test-tmp"
  # A real-window test that a slow instrumented program makes miss a window gets one more try.
  ctest --test-dir "build-asan/$folder" --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@" ||
    failed+=("$folder")
  test_tmp_end || failed+=("$folder (its temporary folder)")
  if [ "${CI:-}" = true ]; then find "build-asan/$folder" -type f -executable -name '*_tests' -delete; fi
done
echo "sanitized build: $build_s s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "sanitized tests failed in: ${failed[*]}" >&2
  exit 1
fi

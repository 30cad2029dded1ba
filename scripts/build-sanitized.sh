#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan) everything but the
# benchmarks, in one build so that no core waits for a folder's last unit.
#   build-sanitized.sh           everything
#   build-sanitized.sh rest      all that the tests outside the program group need
#   build-sanitized.sh program   the program group: app, and the tools' own tests, which run the
#                                program (their tests match ^(app|backup|mail_log|tools)[._])
# CI builds the program group last, with the tests of the rest running beside it; so build-asan
# is configured only when it is first made (ninja configures it again when a CMakeLists changes):
# a configure rewrites the test lists that tests starting beside it read.
# scripts/test-sanitized.sh runs it before the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
rest=(doc platform engine tools/xbtool tools/make-data-folder stress data documents dmv billing reports)
program=(app tools)
case "${1:-all}" in
  all) folders=("${rest[@]}" "${program[@]}") ;;
  rest) folders=("${rest[@]}") ;;
  program) folders=("${program[@]}") ;;
  *)
    echo "usage: $0 [all | rest | program]" >&2
    exit 2
    ;;
esac
if [ ! -f build-asan/build.ninja ]; then
  # Line tables are enough for the sanitizers' reports; -O1 keeps the instrumented program far
  # below its -O0 size and runs it faster (the tests' own code stays at CLAIMDESK_TEST_OPTIMIZE).
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCLAIMDESK_SANITIZE=ON >/dev/null
fi
start=$SECONDS
cmake --build build-asan --target "${folders[@]/%//all}"
echo "sanitized build (${1:-all}): $((SECONDS - start)) s"

#!/usr/bin/env bash
# Builds everything but the benchmarks with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan), in one build so that no core waits for a folder's last unit.
# scripts/test-sanitized.sh runs it before the tests; CI runs it beside the plain tests.
set -euo pipefail
cd "$(dirname "$0")/.."
# Line tables are enough for the sanitizers' reports; -O1 keeps the instrumented program far
# below its -O0 size and runs it faster (the tests' own code stays at CLAIMDESK_TEST_OPTIMIZE).
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCLAIMDESK_SANITIZE=ON >/dev/null
folders=(doc platform engine tools app stress data documents dmv billing reports)
start=$SECONDS
cmake --build build-asan --target "${folders[@]/%//all}"
echo "sanitized build: $((SECONDS - start)) s"

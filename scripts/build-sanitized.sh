#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan) everything but the
# benchmarks, in one build so that no core waits for a folder's last unit.
#   build-sanitized.sh                  everything
#   build-sanitized.sh --all-but FOLDER everything but that top folder (CI builds app last,
#                                       the tests of the rest running beside it)
#   build-sanitized.sh FOLDER...        those top folders
# scripts/test-sanitized.sh runs it before the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(doc platform engine tools app stress data documents dmv billing reports)
if [ "${1:-}" = --all-but ]; then
  # A folder misspelt would build everything, and a CI run meant to be split would not be.
  if [ $# -ne 2 ] || [[ " ${folders[*]} " != *" $2 "* ]]; then
    echo "usage: $0 --all-but FOLDER, FOLDER one of: ${folders[*]}" >&2
    exit 2
  fi
  kept=()
  for folder in "${folders[@]}"; do [ "$folder" = "$2" ] || kept+=("$folder"); done
  folders=("${kept[@]}")
elif [ $# -gt 0 ]; then
  folders=("$@")
fi
# Line tables are enough for the sanitizers' reports; -O1 keeps the instrumented program far
# below its -O0 size and runs it faster (the tests' own code stays at CLAIMDESK_TEST_OPTIMIZE).
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCLAIMDESK_SANITIZE=ON >/dev/null
start=$SECONDS
cmake --build build-asan --target "${folders[@]/%//all}"
echo "sanitized build (${folders[*]}): $((SECONDS - start)) s"

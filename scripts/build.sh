#!/usr/bin/env bash
# Installs what is missing and builds everything (build/): the program, its tools, the tests and
# the benchmarks. test.sh runs it before the tests; CI runs it alone first.
set -euo pipefail
CDPATH= cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# On CI a warning fails the build: the optimised build finds some that a debug build does not.
# Line tables only there: every test program links the whole program, and full debug
# information makes the build folder several times larger than CI's disk can always hold.
ci=()
if [ "${CI:-}" = true ]; then
  ci=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
fi
cmake -S . -B build -G Ninja "${ci[@]}" >/dev/null
start=$SECONDS
cmake --build build
echo "build: $((SECONDS - start)) s"

#!/usr/bin/env bash
# Installs what is missing and builds everything (build/): the program, its tools, the tests and
# the benchmarks. test.sh runs it before the tests.
#   build.sh [all]           everything
#   build.sh GROUP...        the groups named (scripts/build-groups.sh: engine, program, rest),
#                            or bench: CI builds them one after the other, testing each group
#                            while the next is built, and everything last
set -euo pipefail
CDPATH= cd "$(dirname "$0")/.."
source scripts/build-groups.sh
targets=()
for group in "$@"; do
  if [ "$group" = all ]; then
    targets+=(all)
  elif [ "$group" = bench ]; then
    targets+=(bench/all)
  else
    list=$(group_targets "$group") || {
      echo "usage: $0 [all | bench | GROUP...]" >&2
      exit 2
    }
    mapfile -t -O "${#targets[@]}" targets <<<"$list"
  fi
done
./scripts/install-deps.sh
# On CI a warning fails the build: the optimised build finds some that a debug build does not.
# No debug information there: every test program links the whole program, and CI reads no
# debugger's output (the sanitized build keeps line tables for its reports).
ci=()
if [ "${CI:-}" = true ]; then
  ci=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
fi
# A configure rewrites the test lists: CI starts no test of this build while one runs (a test run
# reads the lists when it starts).
cmake -S . -B build -G Ninja "${ci[@]}" >/dev/null
start=$SECONDS
args=()
[ ${#targets[@]} -eq 0 ] || args=(--target "${targets[@]}")
cmake --build build "${args[@]}"
echo "build${1:+ ($*)}: $((SECONDS - start)) s"

#!/usr/bin/env bash
# A copy of the repository's files with nothing beside it (no shared folder, no build) configures,
# and the test programs that read the reference tables and their dumps pass there.
set -euo pipefail
CDPATH= cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
./scripts/copy-repository.sh "$work/repo"
# Quick to build: these tests check what the files hold, not how fast the code runs.
cmake -S "$work/repo" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCMAKE_C_FLAGS_DEBUG=-O0 >/dev/null
cmake --build "$work/build" --target engine_tests
for suite in NtxFile CdxFormat ExpressionTable; do
  "$work/build/engine/engine_tests" --gtest_brief=1 --gtest_filter="$suite.*" | tee "$work/run.log"
  # A filter that matches nothing passes: a suite renamed away from this list must fail instead.
  grep -q '^\[  PASSED  \] [1-9]' "$work/run.log" || { echo "no $suite test ran" >&2; exit 1; }
done
echo "A copy of the repository alone passes the tests that read its reference tables."

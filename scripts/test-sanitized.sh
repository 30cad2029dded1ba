#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan) and runs
# the whole test suite there (arguments go to ctest).
set -euo pipefail
CDPATH= cd "$(dirname "$0")/.."
./scripts/build-sanitized.sh
exec ./scripts/run-tests.sh --sanitized "$@"

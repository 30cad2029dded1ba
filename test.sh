#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest (arguments go to
# ctest).
set -euo pipefail
CDPATH= cd "$(dirname "$0")"
./scripts/build.sh
exec ./scripts/run-tests.sh "$@"

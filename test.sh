#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
set -euo pipefail
CDPATH= cd "$(dirname "$0")"
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
source scripts/test-tmp.sh
test_tmp_begin "$PWD/build/test-tmp"
status=0
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@" || status=$?
test_tmp_end || status=1
exit $status

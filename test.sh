#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# On CI a warning fails the build: the optimised build finds some that a debug build does not.
werror=()
if [ "${CI:-}" = true ]; then werror=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON); fi
cmake -S . -B build -G Ninja "${werror[@]}" >/dev/null
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"

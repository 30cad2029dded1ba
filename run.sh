#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
# A new user gets a new, empty data folder where the settings point.
build/tools/make-data-folder/make-data-folder --if-missing build/app/claimdesk "$@"
exec build/app/claimdesk "$@"

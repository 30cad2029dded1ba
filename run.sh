#!/usr/bin/env bash
# Installs what is missing, builds the program and the tools it uses, and starts it;
# ./test.sh builds the rest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh --run
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target claimdesk make-data-folder xbtool
# A new user gets a new, empty data folder where the settings point.
build/tools/make-data-folder/make-data-folder --if-missing build/app/claimdesk "$@"
exec build/app/claimdesk "$@"

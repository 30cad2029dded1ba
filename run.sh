#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
if [ -x build/app/claimdesk ]; then
  # A new user gets a new, empty data folder where the settings point.
  build/tools/make-data-folder/make-data-folder --if-missing build/app/claimdesk "$@"
  exec build/app/claimdesk "$@"
elif [ -x build/tools/xbtool/xbtool ]; then
  # Until the main window exists: the table tool on a small demo table.
  demo="$(mktemp -d)/DEMO.DBF"
  build/tools/xbtool/xbtool create "$demo" --type foxpro "NAME;C;20;0" "QTY;N;5;0" "NOTES;M;10;0"
  build/tools/xbtool/xbtool append "$demo" NAME=Smith QTY=10 "NOTES=First memo" >/dev/null
  build/tools/xbtool/xbtool append "$demo" NAME=Adams QTY=5 >/dev/null
  exec build/tools/xbtool/xbtool dump "$demo"
else
  exec ctest --test-dir build -R disk_file --output-on-failure
fi

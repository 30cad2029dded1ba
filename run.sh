#!/usr/bin/env bash
# Installs what is missing, builds the program and the tools it uses, and starts it;
# ./test.sh builds the rest. The arguments go to the program as given, so a relative name
# (--ini office.INI) is found from the folder the command was given in.
set -euo pipefail
# A CDPATH from the caller would make cd print the folder into the names read below.
unset CDPATH
clone=$(cd "$(dirname "$0")" && pwd)
"$clone/scripts/install-deps.sh" --run
cmake -S "$clone" -B "$clone/build" -G Ninja >/dev/null
cmake --build "$clone/build" --target claimdesk make-data-folder xbtool
# A new user gets a new, empty data folder where the settings point.
"$clone/build/tools/make-data-folder/make-data-folder" --if-missing "$clone/build/app/claimdesk" "$@"
exec "$clone/build/app/claimdesk" "$@"

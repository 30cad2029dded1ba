#!/usr/bin/env bash
# Installs what is missing, builds the program and the tools it uses, and starts it;
# ./test.sh builds the rest. The arguments go to the program as given, so a relative name
# (--ini office.INI) is found from the folder the command was given in.
set -euo pipefail
source "$(dirname "$0")/scripts/absolute-folder.sh"
clone=$(absolute_folder "$(dirname "$0")")
"$clone/scripts/install-deps.sh" --run
cmake -S "$clone" -B "$clone/build" -G Ninja >/dev/null
cmake --build "$clone/build" --target claimdesk make-data-folder xbtool
# A new user gets a new, empty data folder where the settings point.
"$clone/build/tools/make-data-folder/make-data-folder" --if-missing "$clone/build/app/claimdesk" "$@"
exec "$clone/build/app/claimdesk" "$@"

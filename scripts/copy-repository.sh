#!/usr/bin/env bash
# copy-repository.sh DIR: copies the repository's own files (those git tracks, as the working
# tree holds them) into DIR, made new: a tree with no build, shared folder or stray file in it.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
target=$1
mkdir "$target"
source "$(dirname "$0")/absolute-folder.sh"
target=$(absolute_folder "$target")
CDPATH= cd "$(dirname "$0")/.."
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$target"

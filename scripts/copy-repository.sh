#!/usr/bin/env bash
# copy-repository.sh DIR: copies the repository's own files (those git tracks, as the working
# tree holds them) into DIR, made new: a tree with no build, shared folder or stray file in it.
set -euo pipefail
# A CDPATH from the caller would make cd print the folder into the names read below.
unset CDPATH
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
target=$1
mkdir "$target"
# Named from where the caller stands, not from the repository.
target=$(cd "$target" && pwd)
cd "$(dirname "$0")/.."
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$target"

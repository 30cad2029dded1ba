#!/usr/bin/env bash
# Applies the root .clang-format to every C++ source of the tree.
set -euo pipefail
CDPATH= cd "$(dirname "$0")/.."
. scripts/clang-format-tool.sh
cpp_sources | xargs -0 -r "$CLANG_FORMAT" -i --style=file

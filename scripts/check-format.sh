#!/usr/bin/env bash
# Fails, naming the files, when a C++ source differs from what scripts/format.sh makes of it.
set -euo pipefail
CDPATH= cd "$(dirname "$0")/.."
. scripts/clang-format-tool.sh
cpp_sources | xargs -0 -r "$CLANG_FORMAT" --style=file --dry-run --Werror
echo "format: every C++ source follows .clang-format"

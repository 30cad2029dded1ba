#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan) everything but the
# benchmarks, in one build so that no core waits for a folder's last unit.
#   build-sanitized.sh           everything
#   build-sanitized.sh GROUP...  the groups named (scripts/build-groups.sh: engine, program,
#                                rest); with clang, engine also makes the fuzz targets
#                                (fuzz/run.sh --built build-asan)
#   --from DIR (first)           build the sources in DIR (CI: a copy of the repository alone,
#                                scripts/copy-repository.sh, so that the tests also show that
#                                it holds every file they read); build-asan keeps to the tree and
#                                the compiler it was first made with
# CI builds the groups one after the other, each group's tests running beside the next build;
# so build-asan is configured only when it is first made (ninja configures it again when a
# CMakeLists changes): a configure rewrites the test lists that tests starting beside it read.
# scripts/test-sanitized.sh runs it before the tests.
set -euo pipefail
source "$(dirname "$0")/absolute-folder.sh"
source_dir=$(leading_folder --from CMakeLists.txt "the sources' folder" "$@") || exit 2
[ -z "$source_dir" ] || shift 2
CDPATH= cd "$(dirname "$0")/.."
source_dir=${source_dir:-$PWD}
source scripts/build-groups.sh
groups=("$@")
[ $# -gt 0 ] && [ "$1" != all ] || groups=("${build_groups[@]}")
list=$(group_targets "${groups[@]}") || {
  echo "usage: $0 [--from DIR] [all | GROUP...]" >&2
  exit 2
}
mapfile -t targets <<<"$list"
# clang compiles the instrumented code in about half g++'s time; g++ where clang is missing.
if command -v clang++-14 >/dev/null && command -v clang-14 >/dev/null; then
  compilers=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)
  wanted=$(command -v clang++-14)
else
  compilers=()
  # A CXX with flags or a launcher in it names no one program: the compiler is not compared.
  wanted=$(command -v "${CXX:-c++}" || true)
fi
if [ -f build-asan/build.ninja ]; then
  # A build made from another tree would build that tree's sources, not these.
  made_from=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' build-asan/CMakeCache.txt)
  if [ "$(cd "$made_from" 2>/dev/null && pwd -P)" != "$(cd "$source_dir" && pwd -P)" ]; then
    echo "build-asan was made from $made_from, not $source_dir: remove it to build these" >&2
    exit 1
  fi
  # Nor is one made with another compiler: its cache would go on building with that one.
  made_with=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build-asan/CMakeCache.txt)
  if [ -n "$wanted" ] &&
    [ "$(readlink -f "$(command -v "$made_with" || echo "$made_with")")" != "$(readlink -f "$wanted")" ]; then
    echo "build-asan was made with $made_with, not $wanted: remove it to build it anew" >&2
    exit 1
  fi
else
  # Line tables are enough for the sanitizers' reports; -O1 keeps the instrumented program far
  # below its -O0 size and runs it faster (the tests' own code stays at CLAIMDESK_TEST_OPTIMIZE).
  cmake -S "$source_dir" -B build-asan -G Ninja "${compilers[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCLAIMDESK_SANITIZE=ON >/dev/null
fi
if [[ " ${groups[*]} " == *" engine "* ]] && grep -q '^build fuzz/all:' build-asan/build.ninja; then
  targets+=(fuzz/all)
fi
start=$SECONDS
cmake --build build-asan --target "${targets[@]}"
echo "sanitized build (${groups[*]}): $((SECONDS - start)) s"

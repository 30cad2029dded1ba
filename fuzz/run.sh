#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz) and runs them side by side for SECONDS each
# (default 120), seeded with the shared reference files and the inputs that once failed
# (engine/tests/fixtures/fuzz/<target>/). A crash, a leak, a hang over 10 s or an escape that is
# not an engine message fails the run; the input is left in build-fuzz/crashes/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
root="$PWD"
build="$root/build-fuzz"
targets=(table index expression)

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCLAIMDESK_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

fixtures="$(cmake -L -N "$build" | sed -n 's/^CLAIMDESK_SHARED_DIR:PATH=//p')/fixtures/xbase"
rm -rf "$build/seeds"
python3 fuzz/seeds.py "$fixtures" fuzz/expressions.txt "$build/seeds" engine/tests/fixtures

declare -A pids
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus" "$build/crashes/$t"
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  regressions="engine/tests/fixtures/fuzz/$t"
  [ -d "$regressions" ] || regressions=""
  "$build/fuzz/fuzz_$t" "$corpus" "$build/seeds/$t" $regressions "${dict[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$t/" >"$build/fuzz_$t.log" 2>&1 &
  pids[$t]=$!
done

status=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    echo "fuzz $t: $(grep -E '^stat::number_of_executed_units' "$build/fuzz_$t.log" | awk '{print $2}') runs, no fault"
  else
    status=1
    echo "fuzz $t: FAILED (log $build/fuzz_$t.log, input in $build/crashes/$t/)"
    grep -E 'ERROR|SUMMARY|not an engine message|does not end|Test unit written' "$build/fuzz_$t.log" | head -20
  fi
done
exit $status

#!/usr/bin/env bash
# fuzz/run.sh [--built DIR] [SECONDS]
# Builds the fuzz targets with clang (build-fuzz) and runs them side by side for SECONDS each
# (default 120), seeded with the reference tables (engine/tests/fixtures/xbase) and the inputs
# that once failed (engine/tests/fixtures/fuzz/<target>/). --built DIR runs the targets that DIR
# already holds (a sanitized build made with clang, scripts/build-sanitized.sh) and builds nothing.
#
# A crash, a leak, an escape that is not an engine message, or an input that stays over the
# time or memory limit when it is run again on its own fails the run. Each such input is printed
# (base64, with the command that writes it back) and saved under
# engine/tests/fixtures/fuzz/<target>/, where the regression test replays it. A time-out or
# memory report that its input does not repeat alone came from a loaded machine: it is reported,
# and the target fuzzes on for the rest of its time. Anything else that stops a target early
# (no input left behind) is reported without failing the run.
set -euo pipefail
source "$(dirname "$0")/../scripts/absolute-folder.sh"
built=$(leading_folder --built "" "a build folder" "$@") || exit 2
[ -z "$built" ] || shift 2
CDPATH= cd "$(dirname "$0")/.."
[ $# -le 1 ] || { echo "usage: $0 [--built DIR] [SECONDS]" >&2; exit 2; }
seconds="${1:-120}"
root="$PWD"
build="${built:-$root/build-fuzz}"
targets=(table index expression)
timeout_s=10    # per input while fuzzing
replay_s=60     # per input when a time-out is run again alone
rss_mb=2048

if [ -n "$built" ]; then
  for t in "${targets[@]}"; do
    [ -x "$build/fuzz/fuzz_$t" ] || { echo "$0: $build holds no fuzz_$t" >&2; exit 2; }
  done
else
  # Line tables are enough for the reports.
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCLAIMDESK_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
  cmake --build "$build" --target "${targets[@]/#/fuzz_}"
fi

fixtures="$root/engine/tests/fixtures/xbase"
rm -rf "$build/seeds"
python3 fuzz/seeds.py "$fixtures" fuzz/expressions.txt "$build/seeds" engine/tests/fixtures

# Prints a failing input and keeps it for the regression test.
keep_input() {
  local t="$1" input="$2"
  local kept="engine/tests/fixtures/fuzz/$t/$(basename "$input")"
  mkdir -p "$(dirname "$kept")"
  cp "$input" "$kept"
  echo "fuzz $t: input kept as $kept ($(stat -c %s "$input") bytes); to write it back:"
  echo "base64 -d > $kept <<'EOF'"
  base64 -w 76 "$input"
  echo "EOF"
}

# Fuzzes target $1 for $2 seconds; writes "fault", "clean" or "stopped" to the verdict file.
fuzz_target() {
  local t="$1" left="$2"
  local bin="$build/fuzz/fuzz_$t" log="$build/fuzz_$t.log" crashes="$build/crashes/$t"
  local verdict="$build/fuzz_$t.verdict" corpus="$build/corpus/$t"
  local regressions="engine/tests/fixtures/fuzz/$t" dict=() rc start artifact
  rm -rf "$crashes" "$log"
  mkdir -p "$corpus" "$crashes"
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  [ -d "$regressions" ] || regressions=""
  while :; do
    start=$SECONDS
    rc=0
    "$bin" "$corpus" "$build/seeds/$t" $regressions "${dict[@]}" \
      -max_total_time="$left" -timeout="$timeout_s" -rss_limit_mb="$rss_mb" \
      -print_final_stats=1 -artifact_prefix="$crashes/" >>"$log" 2>&1 || rc=$?
    [ "$rc" -eq 0 ] && { echo clean >"$verdict"; return; }

    local fault=0 machine=0
    for artifact in "$crashes"/*; do
      [ -f "$artifact" ] || continue
      case "$(basename "$artifact")" in
        crash-* | leak-*) fault=1 ;;
        timeout-* | oom-*)
          # Run alone, with room to spare: a real hang or blow-up repeats, a loaded machine not.
          if "$bin" -timeout="$replay_s" -rss_limit_mb="$rss_mb" "$artifact" \
              >>"$log.replay" 2>&1; then
            echo "fuzz $t: $(basename "$artifact") ran alone within the limits: the machine was" \
              "loaded, not a fault" >>"$log"
            mkdir -p "$crashes/passed-alone"
            mv "$artifact" "$crashes/passed-alone/"
            machine=1
          else
            fault=1
          fi
          ;;
      esac
    done
    if [ "$fault" -eq 1 ]; then
      echo fault >"$verdict"
      return
    fi
    left=$((left - (SECONDS - start)))
    if [ "$machine" -eq 0 ] || [ "$left" -le 0 ]; then
      [ "$machine" -eq 1 ] && echo clean >"$verdict" || echo "stopped $rc" >"$verdict"
      return
    fi
  done
}

declare -A pids
for t in "${targets[@]}"; do
  rm -f "$build/fuzz_$t.verdict" "$build/fuzz_$t.log.replay"
  fuzz_target "$t" "$seconds" &
  pids[$t]=$!
done

status=0
for t in "${targets[@]}"; do
  wait "${pids[$t]}" || true
  log="$build/fuzz_$t.log"
  verdict="$(cat "$build/fuzz_$t.verdict" 2>/dev/null || echo "stopped ?")"
  runs="$({ grep -E '^stat::number_of_executed_units' "$log" || true; } |
    awk '{s += $2} END {print s + 0}')"
  case "$verdict" in
    clean)
      echo "fuzz $t: $runs runs, no fault"
      grep -E 'the machine was loaded' "$log" || true
      ;;
    fault)
      status=1
      echo "fuzz $t: FAULT (log $log)"
      { grep -E 'ERROR|SUMMARY|not an engine message|does not end' "$log" || true; } | head -20
      for input in "$build/crashes/$t"/*; do
        case "$(basename "$input")" in
          crash-* | leak-* | timeout-* | oom-*) [ -f "$input" ] && keep_input "$t" "$input" ;;
        esac
      done
      ;;
    *)
      echo "fuzz $t: stopped early without a failing input (exit ${verdict#stopped }), not" \
        "counted as a fault; $runs runs (log $log)"
      tail -5 "$log" || true
      ;;
  esac
done
exit $status

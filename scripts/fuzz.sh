#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/) with clang in build/fuzz and runs
# each for SECONDS (default 60), all at once, then prints what each did.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 600 scenario
#
# The seeds of tests/fuzz/corpus/<target>/ are only read; what a run learns
# goes to build/fuzz/corpus/<target>/ and is picked up by the next run.
# An input that crashes is kept as build/fuzz/crashes/<target>-crash-<hash>;
# replay it with build/fuzz/tests/fuzz/fuzz_<target> FILE. Exits 1 when a
# target crashed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
all_targets=(map goal_table prefs progress clip scenario)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

build=build/fuzz
jobs="$(nproc)"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Fuzz \
  -DCMAKE_CXX_FLAGS_FUZZ="-O1" -DZOOSWAP_FUZZ=ON -DZOOSWAP_TESTS=OFF -DZOOSWAP_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target $(printf 'fuzz_%s ' "${targets[@]}")

mkdir -p "$build/crashes" "$build/logs"
# Leaks found at exit would be reported after every run of the scenario
# target's engine singletons; the sanitizers' other checks stay on.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$build/crashes/$t-" "$build/corpus/$t" "tests/fuzz/corpus/$t" \
    >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  log="$build/logs/$t.log"
  if wait "${pids[$i]}"; then status=ok; else status=CRASHED; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1 || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  corpus=$(find "$build/corpus/$t" -type f | wc -l)
  printf 'fuzz %-11s %-8s %10s runs  cov %6s  corpus %5s  (%s s)\n' \
    "$t" "$status" "${runs:-?}" "${cov:-?}" "$corpus" "$seconds"
  if [ "$status" != ok ]; then
    grep -E 'ERROR|fuzz check failed|runtime error|SUMMARY|Test unit written' "$log" | head -20 >&2 || true
    echo "full log: $log" >&2
  fi
done
exit "$failed"

#!/usr/bin/env bash
# The unit and scenario tests built with AddressSanitizer and UndefinedBehaviorSanitizer (clang;
# any finding ends the run with an error), then each fuzz target fuzzed for a bounded time with
# libFuzzer. Run by test.sh after the other tests; the `sanitize` presets, tree build/sanitize.
#   FUZZ_SECONDS=N   how long each fuzz target runs (default 20)
# A fuzz finding is left in build/sanitize/tests/fuzz/fuzz-NAME/crash-*: replay it with
# build/sanitize/tests/fuzz/NAME FILE, and keep it as a case in tests/ once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
lifter_install_packages test

cmake --preset sanitize -DLIFTER_FUZZ_SECONDS="${FUZZ_SECONDS:-20}" >/dev/null
cmake --build --preset sanitize

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The kill test spawns the game built the same way, which starts slowly: fewer kills here.
export LIFTER_KILLS=${LIFTER_KILLS:-10}
# The unit tests in two halves side by side (one process each: faster than one per test).
logs=build/sanitize/tests/shard
pids=()
for i in 0 1; do
  GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$i build/sanitize/tests/lifter_tests --gtest_brief=1 >"$logs$i.log" 2>&1 &
  pids+=($!)
done
status=0
for i in 0 1; do
  if ! wait "${pids[$i]}"; then
    status=1
    cat "$logs$i.log"
  fi
  tail -n 3 "$logs$i.log"
done
[ $status -eq 0 ] || { echo "sanitize: the unit tests failed under the sanitizers" >&2; exit 1; }
ctest --preset sanitize -L fuzz

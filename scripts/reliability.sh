#!/usr/bin/env bash
# The long reliability runs, for the figures in the README's "Reliability" section (CI runs
# short versions of each in scripts/test.sh): the kill test with many kills, the damaged-save
# cases, a soak of many simulated hours, and each fuzz target for minutes. Prints a summary.
#   KILLS=3000          kills of the kill test (KILL_SEED=1)
#   SOAK_HOURS=168      simulated hours of the soak
#   FUZZ_SECONDS=300    how long each fuzz target runs (all five side by side)
#   BUILD=build/release, SANITIZE=build/sanitize   the trees to build and use
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
lifter_install_packages test
KILLS=${KILLS:-3000}
SOAK_HOURS=${SOAK_HOURS:-168}
FUZZ_SECONDS=${FUZZ_SECONDS:-300}
BUILD=${BUILD:-build/release}
SANITIZE=${SANITIZE:-build/sanitize}
out=$(mktemp -d /tmp/lifter-reliability-XXXXXX)

cmake --preset release -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target lifter lifter_tests
cmake --preset sanitize -B "$SANITIZE" >/dev/null
cmake --build "$SANITIZE" --target fuzz_columns fuzz_content_json fuzz_stored_values fuzz_failed_events fuzz_driver

echo "== fuzzing each target for ${FUZZ_SECONDS} s (in the background)"
fuzzers=(fuzz_columns fuzz_content_json fuzz_stored_values fuzz_failed_events fuzz_driver)
pids=()
for f in "${fuzzers[@]}"; do
  work="$SANITIZE/tests/fuzz/fuzz-$f"
  mkdir -p "$work/corpus"
  "$SANITIZE/tests/fuzz/$f" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/corpus" "tests/fuzz/corpus/$f" >"$out/$f.log" 2>&1 &
  pids+=($!)
done

echo "== the kill test: $KILLS kills"
LIFTER_KILLS=$KILLS LIFTER_KILL_SEED=${KILL_SEED:-1} LIFTER_KILL_SECONDS=86400 \
  "$BUILD/tests/lifter_tests" --gtest_filter='CrashConsistency*:DamagedSaves*' | tee "$out/kills.log"
echo "== the soak: $SOAK_HOURS simulated hours"
python3 tests/reliability/soak.py "$BUILD/app/lifter" --hours "$SOAK_HOURS" | tee "$out/soak.log"

status=0
for i in "${!fuzzers[@]}"; do wait "${pids[$i]}" || status=1; done
echo "== summary"
grep -h '^kill test:' "$out/kills.log"
grep -h '^soak:' "$out/soak.log"
for f in "${fuzzers[@]}"; do
  runs=$(grep -ho 'stat::number_of_executed_units: [0-9]*' "$out/$f.log" | grep -o '[0-9]*$' || echo '?')
  crashes=$(ls "$SANITIZE/tests/fuzz/fuzz-$f" | grep -c '^crash-\|^leak-\|^timeout-\|^oom-' || true)
  echo "fuzz $f: $runs inputs in ${FUZZ_SECONDS} s, $crashes findings (log: $out/$f.log)"
  [ "$crashes" = 0 ] || status=1
done
exit $status

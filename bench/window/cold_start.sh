#!/usr/bin/env bash
# Cold start of the desktop game to its first presented frame, under Xvfb: the median (and the
# spread) of several launches on a fresh data directory. Goal: median <= 300 ms.
#   bench/window/cold_start.sh [LIFTER_BINARY] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-build/release/app/lifter}
runs=${2:-9}
work=$(mktemp -d)
source "$here/xvfb.sh"
lifter_start_xvfb  # one X server for every run, so its own start-up is not counted
trap 'kill $LIFTER_XVFB_PID 2>/dev/null || true; rm -rf "$work"' EXIT

echo quit >"$work/quit.txt"
times=()
for _ in $(seq "$runs"); do
  rm -rf "$work/data" && mkdir "$work/data"
  start=$(date +%s%N)
  LIFTER_FIRST_FRAME="$work/first.txt" "$bin" --data-dir "$work/data" --script "$work/quit.txt" \
    >/dev/null 2>"$work/stderr.txt" || { cat "$work/stderr.txt" >&2; exit 1; }
  times+=("$(python3 -c "print($(cat "$work/first.txt") - $start / 1e6)")")
done
python3 - "${times[@]}" <<'PY'
import statistics, sys
t = sorted(float(x) for x in sys.argv[1:])
print(f"cold start to first frame: median {statistics.median(t):.1f} ms, min {t[0]:.1f}, max {t[-1]:.1f} ({len(t)} runs)")
print("goal <= 300 ms:", "met" if statistics.median(t) <= 300 else "NOT met")
PY

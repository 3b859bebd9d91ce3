#!/usr/bin/env bash
# Cold start of the desktop game to its first presented frame, under Xvfb: the median (and the
# spread) of several launches on a fresh data directory. Goal: median <= 300 ms.
#   bench/window/cold_start.sh [LIFTER_BINARY] [RUNS]
set -euo pipefail
bin=${1:-build/release/app/lifter}
runs=${2:-9}
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

# One X server for every run, so its own start-up is not counted.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

echo quit >"$work/quit.txt"
times=()
for i in $(seq "$runs"); do
  rm -rf "$work/data" && mkdir "$work/data"
  start=$(date +%s%N)
  DISPLAY=$display LIFTER_FIRST_FRAME="$work/first.txt" "$bin" --data-dir "$work/data" --script "$work/quit.txt" \
    >/dev/null 2>"$work/stderr.txt" || { cat "$work/stderr.txt" >&2; exit 1; }
  first=$(cat "$work/first.txt")
  times+=("$(python3 -c "print(f'{$first - $start / 1e6:.1f}')")")
done
python3 - "${times[@]}" <<'PY'
import statistics, sys
t = sorted(float(x) for x in sys.argv[1:])
print(f"cold start to first frame: median {statistics.median(t):.1f} ms, min {t[0]:.1f}, max {t[-1]:.1f} ({len(t)} runs)")
print("goal <= 300 ms:", "met" if statistics.median(t) <= 300 else "NOT met")
PY

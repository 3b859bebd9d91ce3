#!/usr/bin/env bash
# Cold start of the desktop game to its first presented frame, under Xvfb, against its reference
# in the same run: the bare window (bench/bare_window.cpp: the same window and GL context,
# cleared, nothing else). Launches alternate, each game launch on a fresh data directory; the
# medians, the spreads and the ratio game / bare. Goal: ratio <= 1.5.
#   bench/window/cold_start.sh [LIFTER_BINARY] [RUNS] [BARE_BINARY]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-build/release/app/lifter}
runs=${2:-9}
bare=${3:-$(dirname "$bin")/../bench/bare_window}
work=$(mktemp -d)
source "$here/xvfb.sh"
lifter_start_xvfb  # one X server for every run, so its own start-up is not counted
trap 'kill $LIFTER_XVFB_PID 2>/dev/null || true; rm -rf "$work"' EXIT

since() { python3 -c "print($(cat "$work/first.txt") - $1 / 1e6)"; }
echo quit >"$work/quit.txt"
game=() reference=()
for _ in $(seq "$runs"); do
  rm -rf "$work/data" && mkdir "$work/data"
  start=$(date +%s%N)
  LIFTER_FIRST_FRAME="$work/first.txt" "$bin" --data-dir "$work/data" --script "$work/quit.txt" \
    >/dev/null 2>"$work/stderr.txt" || { cat "$work/stderr.txt" >&2; exit 1; }
  game+=("$(since "$start")")
  start=$(date +%s%N)
  LIFTER_FIRST_FRAME="$work/first.txt" "$bare" >/dev/null 2>"$work/stderr.txt" || { cat "$work/stderr.txt" >&2; exit 1; }
  reference+=("$(since "$start")")
done
python3 - "${game[*]}" "${reference[*]}" <<'PY'
import statistics, sys
game = sorted(float(x) for x in sys.argv[1].split())
bare = sorted(float(x) for x in sys.argv[2].split())
g, b = statistics.median(game), statistics.median(bare)
print(f"cold start to first frame: game median {g:.1f} ms (min {game[0]:.1f}, max {game[-1]:.1f}); "
      f"bare window median {b:.1f} ms (min {bare[0]:.1f}, max {bare[-1]:.1f}); {len(game)} runs each")
print(f"ratio game / bare window: {g / b:.2f} (goal <= 1.5:", "met)" if g / b <= 1.5 else "NOT met)")
PY

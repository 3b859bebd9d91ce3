#!/usr/bin/env bash
# Frame time on the home screen at 540x960 under Xvfb (Mesa's llvmpipe when there is no GPU):
# the player taps a few times, then the figure lifts by itself and the floating gain texts rise.
# Each frame's input, update and drawing are timed, GPU work included (glFinish). The first
# second is left out (warm-up). Goal: p99 <= 8 ms.
#   bench/window/frame_times.sh [LIFTER_BINARY] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-build/release/app/lifter}
seconds=${2:-20}
work=$(mktemp -d)
source "$here/xvfb.sh"
lifter_start_xvfb
trap 'kill $LIFTER_XVFB_PID 2>/dev/null || true; rm -rf "$work"' EXIT

{
  echo "click Gender1"
  echo "click StartGameBtn"
  echo "frames 60"
  for _ in 1 2 3 4 5; do echo "tap"; echo "frames 20"; done
  echo "run $seconds"
  echo "quit"
} >"$work/script.txt"
mkdir "$work/data"
LIFTER_FRAMETIMES="$work/frames.txt" "$bin" --data-dir "$work/data" --size 540x960 --script "$work/script.txt" \
  >/dev/null 2>"$work/stderr.txt" || { cat "$work/stderr.txt" >&2; exit 1; }
python3 - "$work/frames.txt" <<'PY'
import statistics, sys
v = [float(x) for x in open(sys.argv[1])][60:]
s = sorted(v)
pick = lambda q: s[min(len(s) - 1, int(q * len(s)))]
print(f"home screen frame time over {len(s)} frames: median {statistics.median(s):.2f} ms, "
      f"p90 {pick(0.90):.2f}, p99 {pick(0.99):.2f}, max {s[-1]:.2f}")
print("goal p99 <= 8 ms:", "met" if pick(0.99) <= 8 else "NOT met")
PY

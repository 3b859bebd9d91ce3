#!/usr/bin/env bash
# Resident memory of the desktop game on the home screen under Xvfb, after it has been lifting
# for a while. Goal: <= 60 MB.
#   bench/window/memory.sh [LIFTER_BINARY] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-build/release/app/lifter}
seconds=${2:-10}
work=$(mktemp -d)
source "$here/xvfb.sh"
lifter_start_xvfb
trap 'kill $LIFTER_XVFB_PID 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir "$work/data"
mkfifo "$work/commands"
"$bin" --data-dir "$work/data" --size 540x960 --script - <"$work/commands" >"$work/answers.txt" 2>/dev/null &
game=$!
exec 4>"$work/commands"
printf 'click Gender1\nclick StartGameBtn\nframes 60\ntap\nvisible FirstPanel\n' >&4
for _ in $(seq 100); do [ -s "$work/answers.txt" ] && break; sleep 0.1; done
sleep "$seconds"
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$game/status")
hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$game/status")
# The software GL driver's own code (LLVM, the rasteriser) is shared library pages: shown apart.
driver=$(awk '/^[0-9a-f]+-/ {name = $6} /^Rss:/ && (name ~ /libLLVM|_dri\.so|libgallium/) {kb += $2} END {print kb + 0}' "/proc/$game/smaps")
echo quit >&4
exec 4>&-
wait "$game"
python3 -c "
rss, hwm, driver = $rss / 1024, $hwm / 1024, $driver / 1024
print(f'home screen resident memory: {rss:.1f} MB (peak {hwm:.1f} MB), of which {driver:.1f} MB GL driver code')
print('goal <= 60 MB:', 'met' if rss <= 60 else 'NOT met')"

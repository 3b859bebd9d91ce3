#!/usr/bin/env bash
# Resident memory of the desktop game on the home screen under Xvfb, after it has been lifting
# for a while, against its reference in the same run: the bare window (bench/bare_window.cpp,
# the same window and GL context, cleared at 60 fps) after as long. The software GL driver's own
# code (LLVM, the rasteriser) is shared library pages, shown apart. Goal: ratio <= 1.3.
#   bench/window/memory.sh [LIFTER_BINARY] [SECONDS] [BARE_BINARY]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-build/release/app/lifter}
seconds=${2:-10}
bare=${3:-$(dirname "$bin")/../bench/bare_window}
work=$(mktemp -d)
source "$here/xvfb.sh"
lifter_start_xvfb
trap 'kill $LIFTER_XVFB_PID 2>/dev/null || true; rm -rf "$work"' EXIT

# Prints "rss_kB driver_kB heap_and_anon_kB" of a running process.
measure() {
  local rss driver anon
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$1/status")
  driver=$(awk '/^[0-9a-f]+-/ {name = $6} /^Rss:/ && (name ~ /libLLVM|_dri\.so|libgallium/) {kb += $2} END {print kb + 0}' "/proc/$1/smaps")
  anon=$(awk '/^RssAnon/ {print $2}' "/proc/$1/status")
  echo "$rss $driver $anon"
}

mkdir "$work/data"
mkfifo "$work/commands"
"$bin" --data-dir "$work/data" --size 540x960 --script - <"$work/commands" >"$work/answers.txt" 2>/dev/null &
game=$!
exec 4>"$work/commands"
printf 'click Gender1\nclick StartGameBtn\nframes 60\ntap\nvisible FirstPanel\n' >&4
for _ in $(seq 100); do [ -s "$work/answers.txt" ] && break; sleep 0.1; done
sleep "$seconds"
read -r g_rss g_driver g_anon <<<"$(measure "$game")"
echo quit >&4
exec 4>&-
wait "$game"

"$bare" $((seconds + 5)) >/dev/null 2>&1 &
ref=$!
sleep "$seconds"
read -r b_rss b_driver b_anon <<<"$(measure "$ref")"
kill "$ref" 2>/dev/null || true
wait "$ref" 2>/dev/null || true

python3 -c "
g, gd, ga = $g_rss / 1024, $g_driver / 1024, $g_anon / 1024
b, bd, ba = $b_rss / 1024, $b_driver / 1024, $b_anon / 1024
print(f'home screen resident memory: game {g:.1f} MB ({gd:.1f} MB GL driver code, {ga:.1f} MB heap and anonymous)')
print(f'bare window: {b:.1f} MB ({bd:.1f} MB GL driver code, {ba:.1f} MB heap and anonymous)')
print(f'our share (game - bare): {g - b:.1f} MB, of which {gd - bd:.1f} MB more GL driver code (shader compiling)')
print(f'ratio game / bare window: {g / b:.2f} (goal <= 1.3:', 'met)' if g / b <= 1.3 else 'NOT met)')"

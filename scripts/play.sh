#!/usr/bin/env bash
# Builds Lifter (release) and starts the game: the desktop window when a display is there,
# otherwise the headless driver reading commands from standard input.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
lifter_install_packages build
cmake --preset release >/dev/null
cmake --build --preset release --target lifter
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/lifter "$@"
fi
echo "No display: starting the headless driver (type commands, e.g. 'start', 'tap', 'frames 30', 'state mode')." >&2
exec build/release/app/lifter --headless "$@"

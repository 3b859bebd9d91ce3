#!/usr/bin/env bash
# Builds the web game with Debian's Emscripten into build/web (lifter.js, lifter.wasm,
# lifter.data, index.html).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
cmake --preset web -DLIFTER_WERROR=ON >/dev/null
cmake --build --preset web

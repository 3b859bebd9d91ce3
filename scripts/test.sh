#!/usr/bin/env bash
# Builds Lifter and runs every test: unit and scenario tests, the window test under Xvfb, the
# browser test in headless Chromium; also checks that the game library builds for the web; then
# the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run
# of each fuzz target (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
lifter_install_packages test

cmake --preset ci >/dev/null
cmake --build --preset ci
# The web build: the whole game compiled with Emscripten (warnings are errors there too).
scripts/build-web.sh
(cd tests/e2e/web && npm install --no-audit --no-fund --silent)
ctest --preset ci
scripts/sanitize.sh

#!/usr/bin/env bash
# Installs the Debian packages Lifter needs (Debian 12). Sourced by play.sh and test.sh.
#   deps.sh build   - compile and run the game (desktop window)
#   deps.sh test    - also the web toolchain, Xvfb and Chromium for the window and browser tests,
#                     clang with its sanitizer and libFuzzer runtimes for scripts/sanitize.sh
set -euo pipefail

lifter_packages() {
  local build=(build-essential cmake ninja-build pkg-config
    libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev libcurl4-openssl-dev
    libglfw3-dev libgles-dev libegl-dev libopenal-dev libgl1-mesa-dri libegl-mesa0)
  local test=(libgtest-dev libgmock-dev libbenchmark-dev
    emscripten nodejs npm python3 xvfb xauth xdotool chromium imagemagick
    clang llvm libclang-rt-14-dev desktop-file-utils)
  if [ "${1:-build}" = test ]; then echo "${build[@]}" "${test[@]}"; else echo "${build[@]}"; fi
}

lifter_install_packages() {
  local missing=()
  for p in $(lifter_packages "$1"); do
    # A Node.js from elsewhere (e.g. a distribution that bundles npm) serves as well.
    case "$p" in nodejs) command -v node >/dev/null && continue ;; npm) command -v npm >/dev/null && continue ;; esac
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Lifter needs these Debian packages first:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then lifter_install_packages "${1:-build}"; fi

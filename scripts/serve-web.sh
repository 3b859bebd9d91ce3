#!/usr/bin/env bash
# Builds the web game and serves it on http://127.0.0.1:8080/ with Python's static server.
#   scripts/serve-web.sh          this machine only
#   scripts/serve-web.sh --lan    also phones and other machines on the same network
# PORT=NNNN picks another port.
set -euo pipefail
cd "$(dirname "$0")/.."

bind=127.0.0.1
case "${1:-}" in
  --lan) bind=0.0.0.0 ;;
  "") ;;
  *) echo "usage: scripts/serve-web.sh [--lan]" >&2; exit 2 ;;
esac
port="${PORT:-8080}"

missing=()
command -v emcc >/dev/null || missing+=(emscripten)
command -v node >/dev/null || missing+=(nodejs)
command -v python3 >/dev/null || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
  echo "The web build needs: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

scripts/build-web.sh
echo
echo "Lifter: http://127.0.0.1:${port}/"
if [ "$bind" = 0.0.0.0 ]; then
  for addr in $(hostname -I 2>/dev/null); do
    case "$addr" in *:*) ;; *) echo "From a phone on the same network: http://${addr}:${port}/" ;; esac
  done
fi
echo "(Ctrl+C stops the server)"
# Python's server sends .wasm as application/wasm, which the browser needs to stream-compile it.
exec python3 -m http.server "$port" --bind "$bind" --directory build/web/web

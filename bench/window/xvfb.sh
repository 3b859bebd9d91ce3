# Sourced by the window benchmarks: starts one Xvfb for the run and stops it on exit.
#   lifter_start_xvfb  -> exports DISPLAY
lifter_start_xvfb() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  LIFTER_XVFB_PID=$!
  local number
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$number"
  trap 'kill $LIFTER_XVFB_PID 2>/dev/null || true' EXIT
}

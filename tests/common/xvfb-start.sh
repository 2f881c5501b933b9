#!/usr/bin/env bash
# Starts the shared Xvfb of the real-display tests and writes its display and process id to the
# state file named by $1. A display number is free when Xvfb can take its lock: numbers are tried
# from a random start, so parallel runs (other build folders) never share a server.
set -euo pipefail
state=$1
mkdir -p "$(dirname "$state")"
log="$state.log"

# A server left behind by an interrupted run of this build folder goes first (ours only).
if [ -f "$state" ]; then
  "$(dirname "$0")/xvfb-stop.sh" "$state" || true
fi

command -v Xvfb >/dev/null || { echo "xvfb-start: Xvfb is not installed (tools/deps/ui-tests.txt)" >&2; exit 1; }
start=$(( 100 + RANDOM % 800 ))
for (( i = 0; i < 50; i++ )); do
  n=$(( start + i ))
  [ -e "/tmp/.X$n-lock" ] && continue
  # Detached from ctest's pipes, or ctest would wait for the server to close them. -noreset: a
  # server that starts afresh when its last client leaves refuses the next test meanwhile.
  setsid Xvfb ":$n" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset </dev/null >"$log" 2>&1 &
  pid=$!
  for (( t = 0; t < 100; t++ )); do
    if ! kill -0 "$pid" 2>/dev/null; then break; fi  # the number was taken meanwhile
    if xdpyinfo -display ":$n" >/dev/null 2>&1; then
      printf 'DISPLAY=:%s\nXVFB_PID=%s\n' "$n" "$pid" >"$state"
      echo "xvfb-start: display :$n (pid $pid)"
      exit 0
    fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
echo "xvfb-start: no display could be started; last log:" >&2
cat "$log" >&2 || true
exit 1

#!/usr/bin/env bash
# Stops the Xvfb that xvfb-start.sh recorded in the state file $1 (by its process id, and only
# when that process still is that Xvfb), then removes the state file.
set -uo pipefail
state=$1
[ -f "$state" ] || exit 0
pid=$(sed -n 's/^XVFB_PID=//p' "$state")
display=$(sed -n 's/^DISPLAY=//p' "$state")
if [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q "^Xvfb $display "; then
  kill "$pid" 2>/dev/null
  for (( t = 0; t < 50; t++ )); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
fi
rm -f "$state"
exit 0

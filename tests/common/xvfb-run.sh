#!/usr/bin/env bash
# Runs a command on the shared Xvfb recorded in the state file $1: DISPLAY from the file and the
# xcb platform, whatever the test's own environment says.
set -euo pipefail
state=$1
shift
display=$(sed -n 's/^DISPLAY=//p' "$state" 2>/dev/null || true)
[ -n "$display" ] || { echo "xvfb-run: no display recorded in $state (did the xvfb.start test run?)" >&2; exit 1; }
export DISPLAY="$display" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
exec "$@"

#!/usr/bin/env bash
# Packs the example applications and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
out="$build/demo"
mkdir -p "$out"
# The console example, then the dialog example (on the offscreen platform when there is no
# display; it closes itself after a few quiet seconds).
rc=0
for name in hello dialog; do
  "$build/bin/zrnpack" "$root/examples/$name/$name.zrs" "$out/$name"
  echo "demo: packed $out/$name; running it"
  set +e
  "$out/$name"
  code=$?
  set -e
  echo "demo: $name exit code $code"
  [ $code -eq 0 ] || rc=$code
done
exit $rc

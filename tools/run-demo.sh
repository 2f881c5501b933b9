#!/usr/bin/env bash
# Packs the example application and runs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
out="$build/demo"
mkdir -p "$out"
"$build/bin/zrnpack" "$root/examples/hello/hello.zrs" "$out/hello"
echo "demo: packed $out/hello; running it"
set +e
"$out/hello"
rc=$?
set -e
echo "demo: exit code $rc"
exit $rc

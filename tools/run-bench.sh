#!/usr/bin/env bash
# Runs every built benchmark program, one after the other; each times its peers in the same run
# and prints its ratios at the end. A name filter may be given (e.g. "engine"): only programs
# whose file name contains it run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
filter=${2:-}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
status=0
for program in "$build"/bench/*/*_bench_*; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  case "$(basename "$program")" in *"$filter"*) ;; *) continue ;; esac
  echo "== $(basename "$program")"
  "$program" --benchmark_color=false || status=1
done
exit $status

#!/usr/bin/env bash
# Packs the example application and runs it.
set -euo pipefail
build=${1:-build}
echo "demo: nothing to run yet"

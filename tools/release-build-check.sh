#!/bin/sh
# Configures and builds the release configuration: ZRN_PLUGIN_PUBKEY set, extensions signed
# with the matching key (a throw-away pair made once in the check's build folder by the normal
# build's zrnsign). Catches what only that configuration breaks, such as the test extensions
# being checked against the release key.
#   tools/release-build-check.sh [jobs]
set -eu
cd "$(dirname "$0")/.."
JOBS=${1:-$(nproc)}
B=build-release
SIGN=build/bin/zrnsign
[ -x "$SIGN" ] || cmake --build build --target zrnsign -j "$JOBS"
mkdir -p $B
[ -f $B/release-check.key ] || "$SIGN" keygen $B/release-check.key
PUB=$("$SIGN" pubkey $B/release-check.key)
cmake -S . -B $B -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZRN_PLUGIN_PUBKEY="$PUB" -DZRN_PLUGIN_SECKEY="$PWD/$B/release-check.key" >/dev/null
# Objects that do not depend on the key come from ccache even though the folder differs.
CCACHE_NOHASHDIR=1 cmake --build $B -j "$JOBS"

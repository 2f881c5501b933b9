#!/bin/sh
# Sanitizer runs of the dialogs, outside `make test`. Builds zrnrun, zrnpack and the scripted user
# (tools/asan-dialogs/main.cpp) in build-asan/ (Debug, AddressSanitizer with leak checking and
# UndefinedBehaviorSanitizer), packs each scenario of tools/asan-dialogs/scenarios/ with the
# shared AWAIT routine (await.inc) and runs it offscreen:
#   - a scenario with a "# user: ACTION..." line runs under the scripted user, who clicks, hovers
#     and closes windows through Qt's input path while the script waits;
#   - the others run as the packed application itself;
#   - ZRNRUN_NONINTERACTIVE=1 unless the scenario has a "# interactive" line (SHOWMODAL then waits
#     for the scripted user).
# A scenario is clean when it exits with 0, writes its last line "done" and the sanitizers say
# nothing. Outputs stay in build-asan/asan-dialogs/<scenario>.{out,err}. Without scenario names,
# the script tests of dialogs, windows and dialog input then run against the sanitized zrnrun
# (undefined behaviour aborts, so a finding in the packed application fails its test).
#   tools/run-asan-dialogs.sh [scenario...]     (names without .txt; default: all, and the tests)
set -eu
cd "$(dirname "$0")/.."
B=build-asan
S=tools/asan-dialogs/scenarios
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
TESTS="scripts_test_dialogs scripts_test_window scripts_test_dialog_input"

cmake -S . -B $B -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build $B --target zrnrun zrnpack dialog_user -j "$(nproc)"
[ $# -gt 0 ] || cmake --build $B --target $TESTS -j "$(nproc)"

OUT=$(pwd)/$B/asan-dialogs
rm -rf "$OUT"
mkdir -p "$OUT"
if [ $# -gt 0 ]; then
  NAMES=$*
else
  NAMES=$(for f in $S/*.txt; do basename "$f" .txt; done)
  RUN_TESTS=1
fi

findings=0
for name in $NAMES; do
  src=$S/$name.txt
  [ -f "$src" ] || { echo "== $name: no such scenario"; findings=$((findings + 1)); continue; }
  cat "$src" $S/await.inc >"$OUT/$name.txt"
  "$B/bin/zrnpack" "$OUT/$name.txt" "$OUT/$name" >"$OUT/$name.pack" 2>&1 || {
    echo "== $name: does not pack"; cat "$OUT/$name.pack"; findings=$((findings + 1)); continue; }
  actions=$(sed -n 's/^# user: //p' "$src")
  interactive=$(grep -c '^# interactive' "$src" || true)
  home=$OUT/$name.home
  mkdir -p "$home/config" "$home/run"
  chmod 700 "$home/run"
  if [ -n "$actions" ]; then
    # shellcheck disable=SC2086
    set -- "$(pwd)/$B/bin/dialog_user" "$OUT/$name" $actions
  else
    set -- "$OUT/$name"
  fi
  rc=0
  (
    cd "$home"
    export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
    export TMPDIR="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96
    [ "$interactive" -gt 0 ] || export ZRNRUN_NONINTERACTIVE=1
    export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1
    export UBSAN_OPTIONS=print_stacktrace=1
    exec timeout 300 "$@"
  ) >"$OUT/$name.out" 2>"$OUT/$name.err" || rc=$?
  report=$(grep -nE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: ' "$OUT/$name.err" || true)
  last=$(tr -d '\r' <"$OUT/$name.out" | tail -n 1)
  if [ $rc -eq 0 ] && [ -z "$report" ] && [ "$last" = "done" ]; then
    echo "== $name: clean"
  else
    findings=$((findings + 1))
    echo "== $name: FINDING (exit $rc, last line \"$last\")"
    [ -z "$report" ] || echo "$report" | head -n 20
    grep -m 40 -E '^    #[0-9]+ ' "$OUT/$name.err" | head -n 40 || true
  fi
done
if [ "${RUN_TESTS:-0}" = 1 ]; then
  for t in $TESTS; do
    bin=$(find $B/tests -name "$t" -type f -perm -u+x | head -n 1)
    if QT_QPA_PLATFORM=offscreen ZRNRUN_NONINTERACTIVE=1 QT_FONT_DPI=96 "$bin" >"$OUT/$t.log" 2>&1; then
      echo "== $t: clean ($(grep -c '^\[       OK \]' "$OUT/$t.log") tests)"
    else
      findings=$((findings + 1))
      echo "== $t: FINDING"
      grep -E 'FAILED|Sanitizer|runtime error' "$OUT/$t.log" | head -n 20
    fi
  done
fi
echo "== $findings run(s) with findings; outputs in $OUT"
[ $findings -eq 0 ]

#!/bin/sh
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a while.
#   tools/run-fuzz.sh [seconds per target, default 180] [target...]
# Targets: fuzz_xml fuzz_ini fuzz_string_list fuzz_resources fuzz_line fuzz_crypto_texts fuzz_unpack fuzz_json
# fuzz_zip_reader fuzz_acon. Crashing inputs land in build-fuzz/crashes/<target>/; keep each one as a named
# file in tests/fixtures/fuzz/<reader>/ so the regression test replays it.
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-180}
[ $# -gt 0 ] && shift
TARGETS=${*:-"fuzz_xml fuzz_ini fuzz_string_list fuzz_resources fuzz_line fuzz_crypto_texts fuzz_unpack fuzz_json fuzz_zip_reader fuzz_acon"}
B=build-fuzz
# Undefined behaviour stops the run like a crash does, so it is never passed over.
FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

CC=clang CXX=clang++ cmake -S . -B $B -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRN_FUZZ=ON \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined" >/dev/null
# shellcheck disable=SC2086
cmake --build $B --target $TARGETS -j "$(nproc)"

# Small seeds; the fuzzers grow their own corpora from them.
seed() {  # seed <target> <name> <printf format>
  mkdir -p "$B/corpus/$1"
  # shellcheck disable=SC2059
  printf "$3" >"$B/corpus/$1/$2"
}
seed fuzz_xml a 'a/b[@id=1]\n<?xml version="1.0"?><a x="1"><b id="1">t &amp; u</b><![CDATA[c]]><!-- n --></a>'
seed fuzz_xml b '//c[d>=2]\n<r><c><d>3</d></c><c><d>1</d></c><e/></r>'
seed fuzz_ini a '[Main]\r\nkey = value\r\n; note\r\n\r\n[Other]\r\nx=1\r\nMain|key|new value'
seed fuzz_ini b '\357\273\277[s]\nk=v\nlonely line\n[t]\ns|k2| v '
seed fuzz_string_list a 'b\r\na\nc\rA\n\303\251\n-e\n a\na10\na9\n'
seed fuzz_string_list b '\377\376a\000\r\000\n\000\000\330\000\334'
seed fuzz_string_list c '\357\273\277x\303\251\n\303\x86'
seed fuzz_resources a '\000\004TEXT\005hello\003\000\000\000abc\003BMP\001x\000\000\000\000'
seed fuzz_resources b '\001anything'
seed fuzz_crypto_texts a 'id=x\nname=y\0\317\372\355\376'
seed fuzz_crypto_texts b '\317\372\355\376\7\0\0\1\3\0\0\0\6\0\0\0\1\0\0\0\20\0\0\0\0\0\0\0\0\0\0\0\35\0\0\0\20\0\0\0\60\0\0\0\10\0\0\0sigbytes'
seed fuzz_acon a 'RIFF\000\000\000\000ACONanih\044\000\000\000\044\000\000\000\001\000\000\000\001\000\000\000\040\000\000\000\040\000\000\000\004\000\000\000\001\000\000\000\012\000\000\000\001\000\000\000rate\004\000\000\000\001\000\000\000LIST\004\000\000\000fram'
seed fuzz_line a 'PRINT @LEFT("abcdef",3),@UPPER(x),%%1'
seed fuzz_line b 'IF @POS("b","abc")'
seed fuzz_line c '%%A=@REPLACE("aXbX","X","yy")'
seed fuzz_line d 'N a,"b,c",@CHR(65),%%Z,@EVAL(x)'
seed fuzz_line e 'PRINT @JSON(VALUE,1,a[0].b),@XMLDOC(COUNT,1,a/b),@NEW(LIST),@COUNT(1),@ITEM(1,0)'
seed fuzz_line f 'PRINT @DATETIME(yyyy-mm-dd,1.5),@ZIP(COUNT,x.zip),@FORMAT(%%1,3)'
seed fuzz_unpack a '0601000000000000000000000000abcd\200\000\377\125\252\001\002\003\000\000\000\000'
seed fuzz_unpack b '0601123456789012345678901234    \377\377\377\377\000\000\000\000'
seed fuzz_json a '{"a":[1,2.5,"x\\u00e9",true,null],"b":{"c":{},"d":[]}}'
seed fuzz_json b '[1e308,-0,"\\ud83d\\ude00",{"":""}]'
# A small archive with a stored and a deflated entry, made by python when it is there.
if command -v python3 >/dev/null; then
  mkdir -p "$B/corpus/fuzz_zip_reader"
  python3 - "$B/corpus/fuzz_zip_reader/a" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr(zipfile.ZipInfo("docs/"), "")
    z.writestr("docs/a.txt", "hello hello hello", compress_type=zipfile.ZIP_DEFLATED)
    z.writestr("b.bin", b"\x00\x01\x02", compress_type=zipfile.ZIP_STORED)
PY
fi
seed fuzz_zip_reader b 'PK\005\006\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000'
# An animation with rate and step tables and two frames of icon size, so the frame walk is reached.
if command -v python3 >/dev/null; then
  python3 - "$B/corpus/fuzz_acon/b" <<'PY'
import struct, sys
def chunk(tag, body): return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")
icon = (struct.pack("<HHH", 0, 1, 1) + bytes([32, 32, 16, 0]) + struct.pack("<HHII", 1, 4, 744, 22)).ljust(766, b"\x11")
anih = struct.pack("<9i", 36, 2, 2, 32, 32, 4, 1, 10, 1)
body = (b"ACON" + chunk(b"anih", anih) + chunk(b"rate", struct.pack("<2i", 3, 5)) +
        chunk(b"seq ", struct.pack("<2i", 1, 0)) + chunk(b"LIST", b"fram" + chunk(b"icon", icon) * 2))
open(sys.argv[1], "wb").write(chunk(b"RIFF", body))
PY
fi

mkdir -p $B/crashes
failed=0
for t in $TARGETS; do
  mkdir -p "$B/corpus/$t" "$B/crashes/$t"
  bin=$(find $B -name "$t" -type f -perm -u+x | head -n 1)
  echo "== $t for ${SECONDS_EACH}s"
  log="$B/crashes/$t.log"
  # Leaks count as findings; a report is printed whole, not cut to its last lines.
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
     QT_QPA_PLATFORM=offscreen ZRNRUN_NONINTERACTIVE=1 \
     "$bin" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
     -artifact_prefix="$B/crashes/$t/" "$B/corpus/$t" >"$log" 2>&1; then
    tail -n 3 "$log"
  else
    failed=1
    grep -n -A60 -E "ERROR: |runtime error:|SUMMARY:" "$log" || tail -n 60 "$log"
  fi
done
exit $failed

#!/bin/sh
# Builds the XML record reader's fuzzer with clang's libFuzzer and runs it on the seed corpus.
#   fuzz/run_xml_record_fuzz.sh [seconds]       (default 60)
# Needs clang with its runtime (Debian: clang-14 and libclang-rt-14-dev, or clang-16) and
# libpugixml-dev. The reader uses the standard library and pugixml only, so nothing else of the
# engine is built.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
seconds=${1:-60}
out=${FUZZ_OUT:-"$root/build/fuzz"}
cxx=${CXX_FUZZ:-}
if [ -z "$cxx" ]; then
  for c in clang++-16 clang++-14 clang++; do
    if command -v "$c" >/dev/null 2>&1; then cxx=$c; break; fi
  done
fi
[ -n "$cxx" ] || { echo "no clang++ found; install clang-14 and libclang-rt-14-dev" >&2; exit 1; }
mkdir -p "$out/xml_record_corpus"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "$here/xml_record_fuzz.cpp" "$root/engine/serial/xml_record.cpp" -lpugixml -o "$out/xml_record_fuzz"
# New inputs go to a scratch corpus; the seeds in the tree stay as they are.
"$out/xml_record_fuzz" -max_total_time="$seconds" -max_len=2048 -dict="$here/xml_record.dict" \
  -artifact_prefix="$out/xml_record-" "$out/xml_record_corpus" "$here/corpus/xml_record"

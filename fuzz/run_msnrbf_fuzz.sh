#!/bin/sh
# Builds the MS-NRBF reader's fuzzer with clang's libFuzzer and runs it on the seed corpus.
#   fuzz/run_msnrbf_fuzz.sh [seconds]       (default 60)
# Needs clang with its runtime (Debian: clang-14 and libclang-rt-14-dev, or clang-16). The reader
# uses the standard library only, so nothing else of the engine is built.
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
mkdir -p "$out/corpus"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "$here/msnrbf_fuzz.cpp" "$root/engine/serial/msnrbf.cpp" -o "$out/msnrbf_fuzz"
# New inputs go to a scratch corpus; the seeds in the tree stay as they are.
"$out/msnrbf_fuzz" -max_total_time="$seconds" -max_len=512 -artifact_prefix="$out/" "$out/corpus" "$here/corpus/msnrbf"

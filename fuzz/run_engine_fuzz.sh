#!/bin/sh
# Builds the engine's fuzz harnesses (the `fuzz` preset: clang, every library instrumented) and
# runs one of them on its seed corpus. Called by run_scene_fuzz.sh and run_script_fuzz.sh.
#   fuzz/run_engine_fuzz.sh NAME MAX_LEN [seconds] [libFuzzer options...]
# Needs clang-16 with its runtime (Debian: clang-16 and libclang-rt-16-dev) besides the build's
# own packages (scripts/bootstrap installs them all).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
name=$1
max_len=$2
shift 2
seconds=60
if [ $# -gt 0 ]; then seconds=$1; shift; fi
out=${FUZZ_OUT:-"$root/build/fuzz"}
jobs=${FUZZ_BUILD_JOBS:-$(nproc 2>/dev/null || echo 4)}
cd "$root"
mkdir -p build
# Harnesses started side by side build one at a time.
(
  command -v flock >/dev/null 2>&1 && flock 9
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" >/dev/null
) 9>build/.fuzz-build.lock
mkdir -p "$out/${name}_corpus"
# Scratch scenes go to memory when it can: each input is written as a file.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then TMPDIR=/dev/shm; export TMPDIR; fi
# Shorter allocation stacks: recording them is a large part of each input's cost.
ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=8}
export ASAN_OPTIONS
dict=""
[ -f "$here/$name.dict" ] && dict="-dict=$here/$name.dict"
# New inputs go to a scratch corpus; the seeds in the tree stay as they are.
# The harnesses' own output (the app log, the driver's lines) is closed; libFuzzer and the
# sanitizers still report. Entropic scheduling costs more than the inputs themselves here.
exec "$root/build/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 \
  -rss_limit_mb=2048 -close_fd_mask=3 -entropic=0 $dict -artifact_prefix="$out/${name}-" "$@" "$out/${name}_corpus" "$here/corpus/$name"

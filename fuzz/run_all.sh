#!/bin/sh
# Builds and runs every fuzz harness for a short budget each, one after the other; fails when
# any of them finds a crash, a sanitizer report, a leak, a hang or runs out of memory.
#   fuzz/run_all.sh [seconds-each]       (default 20)
# What a harness found is kept as build/fuzz/<name>-crash-* (or leak-, timeout-, oom-).
set -u
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-20}
passed=0
failed=0
for harness in msnrbf xml_record scene script; do
  log=$(mktemp)
  if "$here/run_${harness}_fuzz.sh" "$seconds" >"$log" 2>&1; then
    passed=$((passed + 1))
    # libFuzzer's last status line: executions, coverage, speed.
    echo "fuzz: $harness ok: $(grep -E '^#[0-9]+' "$log" | tail -1)"
  else
    failed=$((failed + 1))
    echo "fuzz: $harness FAILED; its output ends with:"
    tail -60 "$log"
  fi
  rm -f "$log"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/bin/sh
# Fuzzes the automation driver: each input is a script, run line by line against the showcase.
#   fuzz/run_script_fuzz.sh [seconds] [libFuzzer options...]      (default 60 seconds)
exec "$(dirname "$0")/run_engine_fuzz.sh" script 4096 "$@"

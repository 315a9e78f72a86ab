#!/bin/sh
# Fuzzes the scene-data loader: each input is one scene file's text, loaded as the app loads a
# scene with every type of the app registered.
#   fuzz/run_scene_fuzz.sh [seconds] [libFuzzer options...]       (default 60 seconds)
exec "$(dirname "$0")/run_engine_fuzz.sh" scene 16384 "$@"

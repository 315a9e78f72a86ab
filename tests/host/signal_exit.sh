#!/usr/bin/env bash
# A logout, `kill` or Ctrl+C ends a running app within a second, with status 0, after it has
# saved: the day's screen time, counted but not yet due for its periodic save, is in the stored
# settings afterwards. One case per signal, headless in the middle of a script far longer than
# the test (a still screen costs so little that an hour of it passes in a moment).
# usage: signal_exit.sh ZUMBALO WORK_FOLDER
set -uo pipefail
app=$1 work=$2
fail() { echo "signal_exit: $*" >&2; exit 1; }

for signal in TERM INT HUP; do
  dir=$work/$signal
  rm -rf "$dir" && mkdir -p "$dir"
  cat >"$dir/script.txt" <<'STEPS'
load Main
set ScreenTime.saveEvery 100000
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
advance 86400
STEPS
  ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$app" --headless --size 270x480 --seed 3 --data-dir "$dir/data" \
    --script "$dir/script.txt" >"$dir/out.log" 2>&1 &
  pid=$!
  # Waits of real time are the point here; each is bounded.
  for _ in $(seq 300); do
    grep -q 'scene Main loaded' "$dir/data/zumbalo.log" 2>/dev/null && break
    sleep 0.1
  done
  grep -q 'scene Main loaded' "$dir/data/zumbalo.log" 2>/dev/null || { kill -9 $pid; fail "SIG$signal: the app did not start"; }
  sleep 1.5
  kill -"$signal" $pid
  sent=$(date +%s%N)
  for _ in $(seq 50); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.02
  done
  if kill -0 $pid 2>/dev/null; then
    kill -9 $pid
    fail "SIG$signal: still running a second after the signal"
  fi
  wait $pid
  rc=$?
  took=$((($(date +%s%N) - sent) / 1000000))
  [ $rc -eq 0 ] || { tail -5 "$dir/out.log"; fail "SIG$signal: exit status $rc"; }
  grep -q "SIG$signal: saving, then ending" "$dir/data/zumbalo.log" || fail "SIG$signal: no line in the log"
  tr -d ' \n' <"$dir/data/settings.json" | grep -Eq '"ParentsPlayLog":\{"type":"string","value":"[0-9-]+=[1-9][0-9]*"' ||
    fail "SIG$signal: the screen time was not saved: $(cat "$dir/data/settings.json" 2>/dev/null)"
  echo "signal_exit: SIG$signal ended the app in ${took} ms, status 0, screen time saved"
done

#!/usr/bin/env bash
# The window on a 1366x768 desktop with a window manager, as a family's laptop has it: the first
# window stands in portrait, title bar and all, on the screen; minimised, or behind another
# window in full screen, the app is in the background; resized, moved and closed, it comes back
# the same; left full screen, it comes back full screen; on another display it is placed anew.
# Screenshots of the desktop go to the work folder.
# usage: window_fits.sh ZUMBALO WORK_FOLDER
set -uo pipefail
app=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
fail() { echo "window_fits: $*" >&2; exit 1; }
shot() { if command -v import >/dev/null; then import -window root "$work/$1.png"; fi; }
# Under the sanitizers: the desktop's own libraries (D-Bus, the GL driver) keep allocations until
# exit, so leaks are left to the headless runs, which see only ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
pids=()
trap 'kill "${pids[@]}" 2>/dev/null' EXIT

desktop() {  # desktop WIDTHxHEIGHT: a fresh X server and window manager
  kill "${pids[@]}" 2>/dev/null
  wait 2>/dev/null
  pids=()
  # The server picks a free display number and writes it once it listens.
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -1 "$work/display")
  xdpyinfo >/dev/null 2>&1 || fail "no X server on $DISPLAY"
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  sleep 0.5
}

window=""
start() {  # start NAME: the app, until its window shows
  ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$app" --data-dir "$work/data" >"$work/$1.log" 2>&1 &
  app_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Zumbalo$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "$1: no window"
  sleep 1.5  # the window manager's placement settles
}

close() {  # close: as the title bar's close button does
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  xdotool key --window "$window" alt+F4
  for _ in $(seq 100); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $app_pid 2>/dev/null && fail "the app did not end when its window was closed"
  wait $app_pid || fail "the app ended with status $?"
}

geometry() {  # geometry: "X Y WIDTH HEIGHT" of the window's inside
  local info
  info=$(xwininfo -id "$window")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  echo "$x $y $w $h"
}

desktop 1366x768
start first
read -r x y w h <<<"$(geometry)"
shot first
echo "window_fits: first window $w x $h at $x,$y"
# Portrait 9:16 within 90 % of the height; inside and title bar on the screen.
[ "$h" -le 691 ] && [ "$h" -ge 600 ] || fail "first window $h high on a 768-high screen"
[ $((w * 16 / 9 - h)) -le 2 ] && [ $((w * 16 / 9 - h)) -ge -2 ] || fail "first window $w x $h is not 9:16"
[ "$x" -ge 0 ] && [ $((x + w)) -le 1366 ] || fail "first window off the sides: $x + $w"
[ "$y" -ge 20 ] && [ $((y + h)) -le 768 ] || fail "first window or its title bar off the screen: $y + $h"

# Minimised, the app goes to the background and pauses; shown again, it is in front.
xdotool windowminimize --sync "$window"
sleep 0.5
grep -q 'the app is in the background' "$work/data/zumbalo.log" || fail "minimised, the app did not go to the background"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowmap --sync "$window"
sleep 0.5
grep -q 'the app is in front again' "$work/data/zumbalo.log" || fail "shown again, the app did not come back in front"

# Resized and moved by the user, then closed: it comes back the same.
xdotool windowsize "$window" 430 700
sleep 0.5
xdotool windowmove "$window" 120 30
sleep 1
read -r x y w h <<<"$(geometry)"
left="$x $y $w $h"
close
start second
shot second
[ "$(geometry)" = "$left" ] || fail "reopened at $(geometry), left at $left"
echo "window_fits: reopened at $left"

# Left full screen: it comes back full screen; back out of it, at its old place. Going full
# screen is no trip to the background, though the window manager moves the focus meanwhile.
away() { grep -c 'the app is in the background' "$work/data/zumbalo.log"; }
before=$(away)
xdotool key --window "$window" F11
sleep 1
read -r x y w h <<<"$(geometry)"
[ "$w $h" = "1366 768" ] || fail "F11 gave $w x $h"
[ "$(away)" = "$before" ] || fail "going full screen sent the app to the background"
close
start third
shot full_screen
read -r x y w h <<<"$(geometry)"
[ "$w $h" = "1366 768" ] || fail "left full screen, reopened at $w x $h"
# Full screen and another window takes the focus: the app goes to the background until it has
# the focus again.
ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$app" --data-dir "$work/other" >"$work/other.log" 2>&1 &
other=$!
sleep 2.5
[ "$(away)" -gt "$before" ] || { kill $other; fail "full screen behind another window, the app stayed in front"; }
kill $other
wait $other
xdotool windowactivate --sync "$window" >/dev/null 2>&1
sleep 0.5
[ "$(grep -c 'the app is in front again' "$work/data/zumbalo.log")" = "$(away)" ] ||
  fail "focused again, the app did not come back in front"
xdotool key --window "$window" F11
sleep 1
[ "$(geometry)" = "$left" ] || fail "out of full screen at $(geometry), left at $left"
close

# Another display: placed anew to fit it.
desktop 1024x600
start other
read -r x y w h <<<"$(geometry)"
shot other_display
[ "$h" -le 540 ] && [ "$y" -ge 20 ] && [ $((y + h)) -le 600 ] || fail "on a 1024x600 display at $x,$y $w x $h"
close
echo "window_fits: fits 1366x768, pauses minimised or behind in full screen, remembered, full screen kept, placed anew on 1024x600"

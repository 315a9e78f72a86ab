#!/usr/bin/env bash
# The app as `cmake --install` lays it out runs the demo tour (up to the developers' showcase,
# which is not installed) from its packed scenes, and every screenshot matches the build folder's
# program reading the readable scenes.
# usage: installed_tour.sh BUILD_FOLDER SOURCE_FOLDER PIXEL_DIFF
set -euo pipefail
build=$1 source=$2 pixel_diff=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/zb-installed-tour.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "installed_tour: $*" >&2; exit 1; }

cmake --install "$build" --strip --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { tail -20 "$work/install.log"; fail "cmake --install failed"; }
scenes=$work/prefix/share/zumbalo/scenes
plain=$(cd "$scenes" && ls | grep -v -x -e build.json -e '.*\.json\.gz' || true)
[ -z "$plain" ] || fail "the install carries scenes that are not packed: $plain"
[ -f "$scenes/Main.json.gz" ] || fail "the install has no packed main scene: $(ls "$scenes")"

sed '/^log demo tour: engine showcase/,$d' "$source/assets/scripts/demo_tour.txt" >"$work/tour.txt"
grep -q '^load Showcase' "$work/tour.txt" && fail "the tour's showcase part was not cut off"

tour() {  # tour NAME PROGRAM: the tour from a folder of its own, its screenshots in NAME/out
  mkdir -p "$work/$1"
  (cd "$work/$1" && env -u ZUMBALO_ASSETS ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
     "$2" --headless --seed 7 --data-dir "$work/$1/data" --script "$work/tour.txt") >"$work/$1.log" 2>&1 ||
    { grep -E 'FAILED|error' "$work/$1.log" | head -20; fail "$1: the tour failed"; }
}
tour installed "$work/prefix/bin/zumbalo"
grep -q "assets: $work/prefix/share/zumbalo (installed)" "$work/installed/data/zumbalo.log" ||
  fail "assets not taken from the install: $(grep -m1 assets: "$work/installed/data/zumbalo.log")"
for scene in Main Cards RainingEggs Elevator Bird Runner Match3; do
  grep -q "scene $scene loaded" "$work/installed/data/zumbalo.log" || fail "scene $scene was not loaded"
done
grep -q 'scene .* loaded with' "$work/installed/data/zumbalo.log" &&
  fail "a scene loaded with problems: $(grep -m3 'loaded with' "$work/installed/data/zumbalo.log")"

tour built "$build/host/zumbalo"
"$pixel_diff" "$work/built/out" "$work/installed/out" || fail "the installed app's screens differ from the build folder's"
echo "installed_tour: $(ls "$work/installed/out" | wc -l) screens of the tour match the build folder's"

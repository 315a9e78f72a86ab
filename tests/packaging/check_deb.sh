#!/usr/bin/env bash
# The Debian package as a family gets it: made by CPack, unpacked into an empty root, and run
# from a folder of its own with a home of its own. It must start, find its assets in the package
# (the pictures match the build folder's), and write only to the data folder it is given.
# usage: check_deb.sh CPACK_CONFIG BUILD_FOLDER_ZUMBALO VERSION
set -euo pipefail
config=$1 built=$2 version=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/zb-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check_deb: $*" >&2; exit 1; }

cpack --config "$config" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)
dpkg-deb -x "$deb" "$work/root"
root=$work/root
app=$root/usr/bin/zumbalo

# What a desktop looks for, where it looks.
for f in usr/bin/zumbalo usr/lib/zumbalo/decoders/libzumbalo_video.so usr/share/zumbalo/scenes/build.json usr/share/zumbalo/streaming/videos \
         usr/share/applications/com.zumbalo.app.desktop usr/share/metainfo/com.zumbalo.app.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/com.zumbalo.app.svg \
         usr/share/icons/hicolor/48x48/apps/com.zumbalo.app.png \
         usr/share/icons/hicolor/256x256/apps/com.zumbalo.app.png \
         usr/share/doc/zumbalo/copyright usr/share/doc/zumbalo/changelog.gz usr/share/man/man1/zumbalo.1.gz; do
  [ -e "$root/$f" ] || fail "the package lacks $f"
done
[ ! -e "$root/usr/share/zumbalo/test" ] || fail "the package carries the tests' assets"
# Only what the app loads: no generators of the art and sounds, no developers' demo.
extra=$(cd "$root/usr/share/zumbalo" && find . -name 'make_*' -o -name scripts -o -name 'Showcase.json' -o -name 'Example.json')
[ -z "$extra" ] || fail "the package carries what the app never loads: $extra"
grep -q '"Showcase"' "$root/usr/share/zumbalo/scenes/build.json" && fail "the build list names the showcase scenes"
# The library dependencies come from the binary, not from a hand-written list; SDL_image, which
# the app opens on first use, from its library's package.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libopenal1 libavcodec fonts-dejavu-core; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

[ "$("$app" --version)" = "zumbalo $version" ] || fail "--version says '$("$app" --version)'"

# The menu and one game, by the same steps for both programs.
cat >"$work/steps.txt" <<STEPS
advance 1
screenshot SHOTS/menu.png
tap AppMainMenu/UIMenu/GameButton
advance 1.5
tap AppMainMenu/UIModernMenu/UIGamesMenu/Panel/Icons/IconCards
advance 1
expect-active Cards true
screenshot SHOTS/cards.png
key escape
advance 0.5
expect-active AppMainMenu/UIModernMenu true
STEPS

run() {  # run NAME PROGRAM [ARGS...]: from an empty folder, with an empty home
  local name=$1 program=$2
  shift 2
  mkdir -p "$work/$name/cwd" "$work/$name/home" "$work/$name/shots"
  sed "s|SHOTS|$work/$name/shots|" "$work/steps.txt" >"$work/$name/steps.txt"
  (cd "$work/$name/cwd" &&
   env -u XDG_DATA_HOME -u ZUMBALO_ASSETS HOME="$work/$name/home" ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
     "$program" --headless --size 540x960 --seed 7 "$@") >"$work/$name/out.log" 2>&1 ||
    { tail -20 "$work/$name/out.log"; fail "$name: the app failed"; }
}
empty() { [ -z "$(ls -A "$1")" ] || fail "$2 was written to: $(ls -A "$1")"; }

run installed "$app" --data-dir "$work/installed/data" --script "$work/installed/steps.txt"
log=$work/installed/data/zumbalo.log
[ -f "$log" ] || fail "no log in the data folder"
grep -q "assets: $root/usr/share/zumbalo (installed)" "$log" || fail "assets not taken from the package: $(grep -m1 assets "$log")"
[ -f "$work/installed/data/analytics/events.jsonl" ] ||
  fail "no analytics events in the data folder: $(ls -A "$work/installed/data")"
empty "$work/installed/cwd" "the folder it was started from"
empty "$work/installed/home" "the home folder"
# Every screen's pictures rasterised at build time ship with the assets, where the app reads them.
if [ -e "$(dirname "$built")/pictures.pack" ]; then
  cmp -s "$(dirname "$built")/pictures.pack" "$root/usr/share/zumbalo/pictures.pack" ||
    fail "the package lacks the build's shipped pictures (usr/share/zumbalo/pictures.pack)"
  grep -q "shipped pictures: $root/usr/share/zumbalo/pictures.pack" "$log" ||
    fail "the shipped pictures were not read from the package: $(grep -m1 'shipped pictures' "$log")"
fi

run built "$built" --data-dir "$work/built/data" --script "$work/built/steps.txt"
for shot in menu cards; do
  cmp -s "$work/installed/shots/$shot.png" "$work/built/shots/$shot.png" ||
    fail "the installed app's $shot differs from the build folder's"
done

# A song plays from the package, its decoder loaded from the package beside the program.
cat >"$work/song.txt" <<STEPS
tap AppMainMenu/UIMenu/VideoButton
advance 0.3
tap "AppMainMenu/UIModernMenu/UIPlayList/ScrollView/VerticalLayout/Video (0)"
advance 1
expect VideoPlayer.isPlaying == true
expect VideoPlayer.frame > 10
STEPS
mkdir -p "$work/song/cwd" "$work/song/home"
(cd "$work/song/cwd" && env -u XDG_DATA_HOME -u ZUMBALO_ASSETS -u ZUMBALO_VIDEO_MODULE HOME="$work/song/home" \
   ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$app" --headless --size 540x960 --seed 7 --data-dir "$work/song/data" \
   --script "$work/song.txt") >"$work/song.log" 2>&1 || { tail -20 "$work/song.log"; fail "a song does not play"; }
grep -q "decoder module loaded from $root/usr/bin/../lib/zumbalo/decoders/libzumbalo_video.so" "$work/song/data/zumbalo.log" ||
  fail "the decoder module was not taken from the package: $(grep -m1 'decoder module' "$work/song/data/zumbalo.log")"

# Without --data-dir the data, the picture cache and the log each follow their XDG folder.
mkdir -p "$work/xdg/cwd" "$work/xdg/home"
(cd "$work/xdg/cwd" && env -u ZUMBALO_ASSETS HOME="$work/xdg/home" XDG_DATA_HOME="$work/xdg/data" \
   XDG_CACHE_HOME="$work/xdg/cache" XDG_STATE_HOME="$work/xdg/state" \
   ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$app" --headless --size 270x480 --seed 7) >"$work/xdg.log" 2>&1 ||
  { tail -20 "$work/xdg.log"; fail "the app failed without --data-dir"; }
[ -f "$work/xdg/data/zumbalo/settings.json" ] || fail "no settings under XDG_DATA_HOME/zumbalo"
[ -f "$work/xdg/state/zumbalo/zumbalo.log" ] || fail "no log under XDG_STATE_HOME/zumbalo"
[ -n "$(ls -A "$work/xdg/cache/zumbalo/pictures" 2>/dev/null)" ] || fail "no picture cache under XDG_CACHE_HOME/zumbalo"
[ ! -e "$work/xdg/data/zumbalo/zumbalo.log" ] && [ ! -e "$work/xdg/data/zumbalo/cache" ] ||
  fail "the log or the cache in the data folder: $(ls -A "$work/xdg/data/zumbalo")"
empty "$work/xdg/cwd" "the folder it was started from"
empty "$work/xdg/home" "the home folder"

echo "check_deb: $(basename "$deb") installs, starts from anywhere and keeps to its data folder"

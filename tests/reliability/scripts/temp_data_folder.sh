#!/bin/sh
# With no usable home the data goes to the temporary folder: never into a folder another user
# prepared under the name the app would pick (a link to theirs, their own folder, a file), and
# the folder it does use is private and named in the log.
#   temp_data_folder.sh ZUMBALO WORK_FOLDER
set -u
app="$1"
work="$2"
uid=$(id -u)
fail() { echo "temp_data_folder: $*" >&2; exit 1; }

run() {  # a relative HOME is no home; the temporary folder is the case's own
  env -u XDG_DATA_HOME HOME=relative TMPDIR="$1" "$app" --headless --size 108x192 --seed 1 \
    --exit-after-first-frame > "$1.log" 2>&1 || fail "$2: the app failed: $(tail -n 3 "$1.log")"
}

private() {  # a directory of this user, closed to others, holding what a run keeps
  [ -d "$1" ] && [ ! -L "$1" ] || fail "$2: $1 is not a folder"
  [ "$(stat -c %u "$1")" = "$uid" ] || fail "$2: $1 is not this user's"
  [ "$(stat -c %a "$1")" = 700 ] || fail "$2: $1 is open to others ($(stat -c %a "$1"))"
  [ -e "$1/settings.json" ] || [ -e "$1/zumbalo.log" ] || fail "$2: nothing was kept in $1"
  grep -q "the data folder is $1" "$3" || fail "$2: the log does not say the data went to $1"
}

rm -rf "$work"
mkdir -p "$work"

# Nothing there yet: the usual name, made private.
t="$work/fresh"; mkdir "$t"; run "$t" fresh
private "$t/zumbalo-$uid" fresh "$t.log"

# A link to another user's folder under that name.
t="$work/link"; mkdir -p "$t" "$work/theirs"; ln -s "$work/theirs" "$t/zumbalo-$uid"; run "$t" link
[ -z "$(ls -A "$work/theirs")" ] || fail "link: the child's data went through the link: $(ls -A "$work/theirs")"
made=$(ls -d "$t"/zumbalo-"$uid"-* 2>/dev/null | head -n 1)
[ -n "$made" ] || fail "link: no private folder was made"
private "$made" link "$t.log"

# A file under that name.
t="$work/file"; mkdir "$t"; echo x > "$t/zumbalo-$uid"; run "$t" file
made=$(ls -d "$t"/zumbalo-"$uid"-* 2>/dev/null | head -n 1)
[ -n "$made" ] || fail "file: no private folder was made"
private "$made" file "$t.log"

# Another user's folder under that name (only root can make one for the test).
if [ "$uid" = 0 ]; then
  t="$work/other"; mkdir -p "$t/zumbalo-$uid"; chown 65534 "$t/zumbalo-$uid"; chmod 777 "$t/zumbalo-$uid"; run "$t" other
  [ -z "$(ls -A "$t/zumbalo-$uid")" ] || fail "other: the child's data went into another user's folder"
  made=$(ls -d "$t"/zumbalo-"$uid"-* 2>/dev/null | head -n 1)
  [ -n "$made" ] || fail "other: no private folder was made"
  private "$made" other "$t.log"
fi
echo "temp_data_folder: passed"

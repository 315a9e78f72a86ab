#!/bin/sh
# A second app on a data folder another one owns asks the owner to come to the front and ends at
# once, with a clear message and a non-zero status, and changes nothing there; a lock held by a
# program that is not the app is never signalled; once the owner is gone (even killed), the
# folder is free again.
#   second_instance.sh ZUMBALO WORK_FOLDER
set -u
app="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/data"
fail() { echo "second_instance: $*" >&2; exit 1; }

# The first app: a script far longer than the test on one folder; the test waits until it is
# under way (its log is open in the folder).
for i in 1 2 3 4 5 6 7 8 9 10; do echo 'advance 86400'; done > "$work/long.txt"
"$app" --headless --size 108x192 --seed 1 --data-dir "$work/data" --script "$work/long.txt" > "$work/first.log" 2>&1 &
first=$!
i=0
until [ -s "$work/data/zumbalo.log" ]; do
  i=$((i + 1)); [ $i -gt 300 ] && { kill -9 $first; fail "the first app never started"; }
  sleep 0.1
done

"$app" --headless --size 108x192 --seed 1 --data-dir "$work/data" --exit-after-first-frame > "$work/second.log" 2>&1
rc=$?
[ $rc -ne 0 ] || { kill -9 $first; fail "the second app ran on a folder another one owns (status 0)"; }
grep -q "already running with the data folder" "$work/second.log" || { kill -9 $first; cat "$work/second.log"; fail "no clear message"; }
# The owner was asked to come to the front, and heard it (headless, it has no window to raise).
grep -q "it was asked to come to the front" "$work/second.log" || { kill -9 $first; cat "$work/second.log"; fail "the owner was not asked to come forward"; }
i=0
until grep -q "the window comes to the front" "$work/data/zumbalo.log"; do
  i=$((i + 1)); [ $i -gt 50 ] && { kill -9 $first; fail "the owner did not hear the request"; }
  sleep 0.1
done

# A lock held by a program that is not the app (this shell), its number in the file: it is never
# signalled (SIGUSR1 would end this script).
if command -v flock >/dev/null; then
  kill -9 $first
  wait $first 2>/dev/null
  exec 9>>"$work/data/zumbalo.lock"
  flock 9
  echo $$ > "$work/data/zumbalo.lock"
  "$app" --headless --size 108x192 --seed 1 --data-dir "$work/data" --exit-after-first-frame > "$work/foreign.log" 2>&1
  [ $? -eq 3 ] || fail "a launch on a folder locked by another program did not end with status 3"
  grep -q "switch to that one" "$work/foreign.log" || { cat "$work/foreign.log"; fail "no clear message"; }
  exec 9>&-
  "$app" --headless --size 108x192 --seed 1 --data-dir "$work/data" --script "$work/long.txt" > "$work/first.log" 2>&1 &
  first=$!
  sleep 0.5
fi

# A killed owner leaves the folder free.
kill -9 $first
wait $first 2>/dev/null
"$app" --headless --size 108x192 --seed 1 --data-dir "$work/data" --exit-after-first-frame > "$work/third.log" 2>&1 \
  || { cat "$work/third.log"; fail "the folder stayed taken after its owner was killed"; }
echo "second_instance: passed"

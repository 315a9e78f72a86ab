#!/bin/sh
# A second app on a data folder another one owns ends at once, with a clear message and a
# non-zero status, and changes nothing there; once the owner is gone (even killed), the folder
# is free again.
#   second_instance.sh ZUMBALO WORK_FOLDER
set -u
app="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/data"
fail() { echo "second_instance: $*" >&2; exit 1; }

# The first app: a long script on one folder; the test waits until it is under way (its log
# is open in the folder).
printf 'advance 3600\n' > "$work/long.txt"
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

# A killed owner leaves the folder free.
kill -9 $first
wait $first 2>/dev/null
"$app" --headless --size 108x192 --seed 1 --data-dir "$work/data" --exit-after-first-frame > "$work/third.log" 2>&1 \
  || { cat "$work/third.log"; fail "the folder stayed taken after its owner was killed"; }
echo "second_instance: passed"

#!/usr/bin/env bash
# Checks the committed song videos and the packed intro clip: each has a picture in landscape
# 16:9 (the video view is landscape, so anything else plays as a strip with black beside it) and
# a sound track. Needs ffprobe.
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
if ! command -v ffprobe >/dev/null; then
    echo "check_videos: ffprobe is missing (scripts/bootstrap installs it)"
    exit 77
fi
status=0
count=0
for f in "$root"/assets/streaming/videos/*.mp4 "$root"/assets/video/*.mp4; do
    [[ -e $f ]] || continue
    count=$((count + 1))
    name=${f#"$root"/}
    size=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0:s=x "$f")
    w=${size%x*} h=${size#*x}
    # 16:9 give or take the two pixels of width lost rounding to the even sizes the encoder needs.
    d=$(( ${w:-0} * 9 - ${h:-0} * 16 ))
    if [[ -z $size ]] || (( ${w:-0} <= ${h:-0} || d > 18 || d < -18 )); then
        echo "check_videos: $name is ${size:-without a picture}, not landscape 16:9"
        status=1
    fi
    if [[ -z $(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 "$f") ]]; then
        echo "check_videos: $name has no sound"
        status=1
    fi
done
if (( count == 0 )); then
    echo "check_videos: no videos under $root/assets"
    status=1
fi
exit $status

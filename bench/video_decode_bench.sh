#!/usr/bin/env bash
# Decoding a 20 s 720p video through the engine's decoder against `ffmpeg -threads 1`.
# Usage: bench/video_decode_bench.sh [BUILD_DIR]   (a build configured with ZB_BUILD_BENCH=ON)
# Prints the best of three runs of each, and the ratio ours / ffmpeg.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/bench}"
tool="$build/engine/video/video_decode_bench"
# The bench program is not beside the module: it is named.
export ZUMBALO_VIDEO_MODULE="${ZUMBALO_VIDEO_MODULE:-$build/host/libzumbalo_video.so}"
if [[ ! -x $tool ]]; then
    cmake --build "$build" --target video_decode_bench >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
video="$work/bench_720p.mp4"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc2=s=1280x720:r=25:d=20" \
    -c:v libx264 -preset medium -crf 23 -pix_fmt yuv420p "$video"

best() {
    local best_time=""
    for _ in 1 2 3; do
        local t0 t1 elapsed
        t0=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        t1=$(date +%s.%N)
        elapsed=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')
        if [[ -z $best_time ]] || awk -v e="$elapsed" -v b="$best_time" 'BEGIN { exit !(e < b) }'; then
            best_time=$elapsed
        fi
    done
    echo "$best_time"
}

reference=$(best ffmpeg -hide_banner -threads 1 -i "$video" -f null -)
decode=$(best "$tool" "$video" decode)
convert=$(best "$tool" "$video" convert)
echo "20 s 1280x720 H.264, 500 frames, best of 3:"
echo "  ffmpeg -threads 1 -f null:        ${reference} s"
echo "  ours, decode only:                ${decode} s   ratio $(awk -v a="$decode" -v b="$reference" 'BEGIN { printf "%.2f", a / b }')"
echo "  ours, decode + planes every frame: ${convert} s   ratio $(awk -v a="$convert" -v b="$reference" 'BEGIN { printf "%.2f", a / b }')"

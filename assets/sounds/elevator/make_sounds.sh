#!/bin/sh
# Makes the elevator game's sounds with sox, into this folder: sh make_sounds.sh
set -eu
out=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Made as WAV, then compressed to Ogg Vorbis (what the game loads) at the end.
mkdir final
rate=22050
note() { sox -n -r $rate -c 1 -b 16 "$1" synth "$2" pluck "$3" fade 0 "$2" 0.05 vol "$4"; }
# Music: a bouncy two-bar tune over a bass, played twice (about 7.7 seconds), looped in game.
i=0
for n in C5 E5 G5 E5 A5 G5 E5 C5 D5 F5 A5 F5 G5 F5 E5 D5; do
  note m$(printf %02d $i).wav 0.24 $n 0.5; i=$((i+1))
done
sox m*.wav melody.wav
i=0
for n in C3 C3 G2 G2 D3 D3 G2 G2; do
  sox -n -r $rate -c 1 -b 16 b$(printf %02d $i).wav synth 0.48 triangle $n fade 0 0.48 0.2 vol 0.35; i=$((i+1))
done
sox b*.wav bass.wav
sox -m melody.wav bass.wav tune.wav
sox tune.wav tune.wav "final/music.wav" vol 0.8
# A button.
sox -n -r $rate -c 1 -b 16 "final/click.wav" synth 0.07 sine 1200-700 fade 0 0.07 0.05 vol 0.6
# The lift's bell on each move.
sox -n -r $rate -c 1 -b 16 d1.wav synth 0.16 sine 1318 fade 0 0.16 0.12 vol 0.35
sox -n -r $rate -c 1 -b 16 d2.wav synth 0.22 sine 1046 fade 0 0.22 0.18 vol 0.35
sox d1.wav d2.wav "final/ding.wav"
# An enemy's touch: a low bump with a buzz.
sox -n -r $rate -c 1 -b 16 h1.wav synth 0.4 sine 180-60 fade 0 0.4 0.3 vol 0.9
sox -n -r $rate -c 1 -b 16 h2.wav synth 0.4 square 90-45 fade 0 0.4 0.35 vol 0.25
sox -m h1.wav h2.wav "final/hit.wav"
# A diamond: three quick rising chimes.
sox -n -r $rate -c 1 -b 16 s1.wav synth 0.08 sine 1568 fade 0 0.08 0.04 vol 0.5
sox -n -r $rate -c 1 -b 16 s2.wav synth 0.08 sine 2093 fade 0 0.08 0.04 vol 0.5
sox -n -r $rate -c 1 -b 16 s3.wav synth 0.2 sine 2637 fade 0 0.2 0.16 vol 0.5
sox s1.wav s2.wav s3.wav "final/diamond.wav"
for f in final/*.wav; do
  name=$(basename "$f" .wav)
  sox "$f" -C 3 "$out/$name.ogg"
done

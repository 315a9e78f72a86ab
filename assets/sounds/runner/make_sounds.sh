#!/bin/sh
# Makes the runner game's sounds with sox, into this folder: sh make_sounds.sh
set -eu
out=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Made as WAV, then compressed to Ogg Vorbis (what the game loads) at the end.
mkdir final
rate=22050
note() { sox -n -r $rate -c 1 -b 16 "$1" synth "$2" pluck "$3" fade 0 "$2" 0.04 vol "$4"; }
# Music: a skipping tune in G over a walking bass, played twice (about 7.7 seconds), looped.
i=0
for n in G4 B4 D5 B4 C5 E5 D5 B4 A4 C5 E5 C5 D5 B4 A4 G4; do
  note m$(printf %02d $i).wav 0.24 $n 0.5; i=$((i+1))
done
sox m*.wav melody.wav
i=0
for n in G2 D3 C3 G2 A2 E3 D3 G2; do
  sox -n -r $rate -c 1 -b 16 b$(printf %02d $i).wav synth 0.48 triangle $n fade 0 0.48 0.2 vol 0.35; i=$((i+1))
done
sox b*.wav bass.wav
sox -m melody.wav bass.wav tune.wav
sox tune.wav tune.wav "final/music.wav" vol 0.8
# A button.
sox -n -r $rate -c 1 -b 16 "final/click.wav" synth 0.07 sine 1000-600 fade 0 0.07 0.05 vol 0.6
# Tobal's turn: a short whoosh.
sox -n -r $rate -c 1 -b 16 "final/turn.wav" synth 0.14 pinknoise band 1800 900 fade 0 0.14 0.1 vol 0.5
# A hit: a low thump with a rattle.
sox -n -r $rate -c 1 -b 16 h1.wav synth 0.45 sine 160-50 fade 0 0.45 0.3 vol 0.9
sox -n -r $rate -c 1 -b 16 h2.wav synth 0.45 square 80-40 fade 0 0.45 0.4 vol 0.25
sox -m h1.wav h2.wav "final/hit.wav"
# A coin: two bright notes.
sox -n -r $rate -c 1 -b 16 c1.wav synth 0.07 square 1976 fade 0 0.07 0.02 vol 0.3
sox -n -r $rate -c 1 -b 16 c2.wav synth 0.22 square 2637 fade 0 0.22 0.18 vol 0.3
sox c1.wav c2.wav "final/coin.wav"
for f in final/*.wav; do
  name=$(basename "$f" .wav)
  sox "$f" -C 3 "$out/$name.ogg"
done

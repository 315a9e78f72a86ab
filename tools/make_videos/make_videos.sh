#!/usr/bin/env bash
# Makes the five song videos (assets/streaming/videos/) and the packed intro clip
# (assets/video/). Run by hand from anywhere; the outputs are committed, the build never runs it.
# Needs the ffmpeg and sox programs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
songs_dir="$root/assets/streaming/videos"
clip_dir="$root/assets/video"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$songs_dir" "$clip_dir"

# Landscape 16:9: the video view plays in landscape, so the picture fills its screen.
W=854
H=480
FPS=25
LENGTH=22

# Frequency of a note name such as C4, F#4, Bb3.
freq() {
    local name=$1 letter accidental octave semitone
    letter=${name:0:1}
    accidental=""
    octave=${name: -1}
    [[ ${#name} == 3 ]] && accidental=${name:1:1}
    case $letter in
        C) semitone=0 ;; D) semitone=2 ;; E) semitone=4 ;; F) semitone=5 ;;
        G) semitone=7 ;; A) semitone=9 ;; B) semitone=11 ;;
    esac
    [[ $accidental == "#" ]] && semitone=$((semitone + 1))
    [[ $accidental == "b" ]] && semitone=$((semitone - 1))
    local midi=$(( (octave + 1) * 12 + semitone ))
    awk -v m="$midi" 'BEGIN { printf "%.3f", 440 * 2 ^ ((m - 69) / 12) }'
}

# Renders a melody ("NOTE:BEATS ..." with R for a rest) at a tempo, looped to the video's length.
render_tune() {
    local out=$1 tempo=$2
    shift 2
    local beat parts=() i=0
    beat=$(awk -v t="$tempo" 'BEGIN { printf "%.4f", 60 / t }')
    for step in "$@"; do
        local note=${step%%:*} beats=${step##*:} dur part
        dur=$(awk -v b="$beat" -v n="$beats" 'BEGIN { printf "%.4f", b * n }')
        part="$work/note_$(printf %03d $i).wav"
        if [[ $note == R ]]; then
            sox -n -r 48000 -c 1 "$part" trim 0 "$dur"
        else
            local f
            f=$(freq "$note")
            # A soft plucked tone with a little of its octave, faded so notes do not click.
            sox -n -r 48000 -c 1 "$part" synth "$dur" pluck "$f" synth "$dur" sine mix "$(awk -v f="$f" 'BEGIN{printf "%.3f", f*2}')" \
                fade t 0.01 "$dur" 0.08 gain -6
        fi
        parts+=("$part")
        i=$((i + 1))
    done
    sox "${parts[@]}" "$work/melody.wav"
    sox "$work/melody.wav" "$work/melody_pad.wav" pad 0 0.5
    sox "$work/melody_pad.wav" -c 2 "$out" repeat 6 trim 0 "$LENGTH" fade t 0 "$LENGTH" 1.5 norm -3
    rm -f "$work"/note_*.wav "$work/melody.wav" "$work/melody_pad.wav"
}

# A round friendly face of one colour with a thick black outline, as a filter graph source.
# Colours are 0xRRGGBB.
face() {
    local colour=$1 size=$2 length=$3 label=$4
    local r=$((colour >> 16 & 255)) g=$((colour >> 8 & 255)) b=$((colour & 255))
    local d="hypot(X-W/2,Y-H/2)"
    local eye="lt(hypot(X-W*0.36,Y-H*0.4),W*0.07)+lt(hypot(X-W*0.64,Y-H*0.4),W*0.07)"
    local smile="between(hypot(X-W/2,Y-H*0.5),W*0.2,W*0.26)*gt(Y,H*0.56)"
    local ink="gt(${d},W/2-9)+${eye}+${smile}"
    echo "color=c=black:s=${size}x${size}:r=${FPS}:d=${length},format=rgba,geq=r='if(${ink},0,${r})':g='if(${ink},0,${g})':b='if(${ink},0,${b})':a='if(lt(${d},W/2-1),255,0)'[${label}]"
}

# Three faces bouncing over a slowly turning gradient, the title on a card near the top and a
# bouncing note. The big face swings across the middle, the middle one runs along the bottom and
# the small one back along the top, so they seldom hide each other or the title.
render_video() {
    local out=$1 title=$2 c0=$3 c1=$4 s1=$5 s2=$6 s3=$7 tune=$8 length=$9
    local size=46
    local graph="gradients=s=${W}x${H}:r=${FPS}:d=${length}:c0=${c0}:c1=${c1}:speed=0.015:type=radial[bg];"
    graph+="$(face "$s1" 170 "$length" f1);$(face "$s2" 120 "$length" f2);$(face "$s3" 90 "$length" f3);"
    graph+="[bg][f1]overlay=x='(W-w)/2+230*sin(t*1.3)':y='H*0.36+50*cos(t*0.9)'[v1];"
    graph+="[v1][f2]overlay=x='20+mod(t*110,W-160)':y='H*0.66+25*abs(sin(t*3))'[v2];"
    graph+="[v2][f3]overlay=x='W-110-mod(t*80,W-130)':y='H*0.25+25*sin(t*2.2)',"
    graph+="drawtext=fontfile=${font}:text='${title}':fontsize=${size}:fontcolor=white:borderw=5:bordercolor=black"
    graph+=":box=1:boxcolor=black@0.35:boxborderw=16:x=(w-text_w)/2:y=h*0.06+6*sin(t*2),"
    graph+="drawtext=fontfile=${font}:text='♪':fontsize=80:fontcolor=yellow:borderw=5:bordercolor=black"
    graph+=":x=(w-text_w)/2+300*sin(t*1.7):y=h*0.22+25*abs(sin(t*3.1))"
    ffmpeg -hide_banner -loglevel error -y \
        -f lavfi -i "$graph" \
        -i "$tune" \
        -c:v libx264 -preset slow -crf 30 -pix_fmt yuv420p -profile:v main -g 50 \
        -c:a aac -b:a 64k -ac 2 -ar 44100 -shortest -movflags +faststart "$out"
    echo "$(basename "$out"): $(stat -c %s "$out") bytes"
}

song() {
    local file=$1 title=$2 c0=$3 c1=$4 s1=$5 s2=$6 s3=$7 tempo=$8
    shift 8
    render_tune "$work/tune.wav" "$tempo" "$@"
    render_video "$songs_dir/$file" "$title" "$c0" "$c1" "$s1" "$s2" "$s3" "$work/tune.wav" "$LENGTH"
}

song la_vaca_lola.mp4 "La vaca Lola" "0xffd23f" "0xff7b54" "0xffffff" "0x3ec1d3" "0xff3e9d" 132 \
    G4:1 E4:1 G4:1 E4:1 G4:1 E4:1 G4:2 \
    G4:1 E4:1 G4:1 E4:1 G4:1 E4:1 G4:2 \
    A4:1 A4:1 A4:1 A4:1 G4:1 G4:1 F4:1 F4:1 \
    E4:1 E4:1 D4:1 D4:1 C4:2 R:2 \
    G4:1 E4:1 G4:1 E4:1 G4:1 G4:1 G4:2 \
    F4:1 D4:1 F4:1 D4:1 E4:1 D4:1 C4:2 R:2

song los_pollitos.mp4 "Los pollitos dicen" "0xfff27a" "0x7bd389" "0xffb627" "0xff6f59" "0x4ea5ff" 120 \
    C4:1 D4:1 E4:1 F4:1 G4:2 G4:2 \
    A4:1 A4:1 A4:1 A4:1 G4:4 \
    F4:1 F4:1 F4:1 F4:1 E4:2 E4:2 \
    D4:1 D4:1 D4:1 D4:1 C4:4 \
    C4:1 D4:1 E4:1 F4:1 G4:2 G4:2 \
    A4:1 A4:1 A4:1 A4:1 G4:4 \
    F4:1 F4:1 F4:1 F4:1 E4:2 E4:2 \
    D4:1 D4:1 D4:1 D4:1 C4:4

song estrellita.mp4 "Estrellita" "0x2b2d6e" "0x6a4cff" "0xffe156" "0xff8ad8" "0x7ae7ff" 120 \
    C4:1 C4:1 G4:1 G4:1 A4:1 A4:1 G4:2 \
    F4:1 F4:1 E4:1 E4:1 D4:1 D4:1 C4:2 \
    G4:1 G4:1 F4:1 F4:1 E4:1 E4:1 D4:2 \
    G4:1 G4:1 F4:1 F4:1 E4:1 E4:1 D4:2 \
    C4:1 C4:1 G4:1 G4:1 A4:1 A4:1 G4:2 \
    F4:1 F4:1 E4:1 E4:1 D4:1 D4:1 C4:2

song el_patio.mp4 "El patio de mi casa" "0x8ee3ef" "0x3bceac" "0xffd166" "0xef476f" "0xffffff" 138 \
    G4:1 G4:1 A4:1 G4:1 E4:1 C4:1 E4:2 \
    G4:1 G4:1 A4:1 G4:1 E4:4 \
    D4:1 D4:1 E4:1 F4:1 E4:1 D4:1 C4:2 \
    G4:1 G4:1 A4:1 G4:1 E4:1 D4:1 C4:2 \
    E4:1 E4:1 F4:1 G4:1 A4:1 A4:1 G4:2 \
    F4:1 E4:1 D4:1 E4:1 C4:4

song cucu.mp4 "Cucú cantaba la rana" "0xb8f2a1" "0x2fbf71" "0xfff05a" "0x9b5de5" "0xff924c" 126 \
    G4:1 E4:2 G4:1 E4:2 \
    F4:1 G4:1 A4:1 G4:1 F4:1 E4:1 D4:2 \
    F4:1 D4:2 F4:1 D4:2 \
    E4:1 F4:1 G4:1 F4:1 E4:1 D4:1 C4:2 \
    G4:1 E4:2 G4:1 E4:2 \
    C5:1 B4:1 A4:1 G4:1 F4:1 E4:1 D4:1 C4:2

# The packed clip: five seconds of greeting with a rising little fanfare.
render_tune "$work/hola.wav" 150 C4:1 E4:1 G4:1 C5:3 R:1 G4:1 C5:4
ffmpeg -hide_banner -loglevel error -y -i "$work/hola.wav" -t 5 "$work/hola5.wav"
LENGTH_SAVED=$LENGTH
render_video "$clip_dir/intro_zumbalo.mp4" "¡Hola!" "0xff9f1c" "0xffbf69" "0x2ec4b6" "0xe71d36" "0xffffff" "$work/hola5.wav" 5
LENGTH=$LENGTH_SAVED

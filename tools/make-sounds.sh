#!/usr/bin/env bash
# Generates the placeholder sound effects and the music loop into assets/Resources/Audio
# with sox (Debian package "sox"). Reproducible: sox's -R keeps the noise the same each run.
# Short effects are 16-bit mono WAV at 22050 Hz; the longer ones and the music are OGG Vorbis,
# whose fixed header would outweigh a very short sound.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/assets/Resources/Audio"
mkdir -p "$out"
command -v sox >/dev/null || { echo "make-sounds: sox is not installed" >&2; exit 1; }

rate=22050
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# effect NAME EXT SOX-EFFECTS... : one clip from a synth line, normalised to -3 dB.
effect() {
  local name="$1" ext="$2"
  shift 2
  rm -f "$out/$name".wav "$out/$name".ogg
  local opts=()
  if [ "$ext" = ogg ]; then opts=(-C 0); else opts=(-b 16); fi
  sox -R -n -r "$rate" -c 1 "${opts[@]}" "$out/$name.$ext" "$@" norm -3
}

effect mouseclick  wav synth 0.035 sine 1800 fade q 0.002 0.035 0.03
effect mouseselect wav synth 0.06 sine 1200 fade q 0.005 0.06 0.05
effect typing      wav synth 0.03 whitenoise vol 0.5 highpass 2500 fade q 0.001 0.03 0.025
effect talk        wav synth 0.08 square 520 vol 0.4 lowpass 1800 fade q 0.005 0.08 0.04
effect cancel      wav synth 0.15 sine 900:400 fade q 0.005 0.15 0.08
effect fast        wav synth 0.12 sine 400:1600 fade q 0.005 0.12 0.05
effect put         wav synth 0.1 sine 160:90 fade q 0.002 0.1 0.08
effect flipcard_1  wav synth 0.12 pinknoise vol 0.5 highpass 1200 fade q 0.01 0.12 0.09
effect flipcard_2  wav synth 0.14 pinknoise vol 0.5 bandpass 2200 1.5q fade q 0.02 0.14 0.1
effect hit         ogg synth 0.3 brownnoise synth 0.3 sine mix 90:50 fade q 0.002 0.3 0.27
effect robot       ogg synth 0.35 square 220 vol 0.4 tremolo 30 90 lowpass 2500 fade q 0.01 0.35 0.1
effect paper       ogg synth 0.3 pinknoise vol 0.5 bandpass 3000 2q tremolo 18 60 fade q 0.03 0.3 0.2
effect bookpage    ogg synth 0.35 whitenoise vol 0.5 bandpass 1800 1q fade h 0.12 0.35 0.2
effect coindrop_1  ogg synth 0.4 pluck 2637 synth 0.4 pluck mix 3951 fade q 0.001 0.4 0.3
# A rising three-note jingle.
for n in 784 988 1175; do
  sox -R -n -r "$rate" -c 1 "$tmp/note$n.wav" synth 0.14 sine "$n" fade q 0.005 0.14 0.04
done
rm -f "$out"/itemget.wav "$out"/itemget.ogg
sox -R "$tmp"/note784.wav "$tmp"/note988.wav "$tmp"/note1175.wav "$tmp"/note1175.wav -C 0 "$out/itemget.ogg" norm -3
effect magic       ogg synth 0.7 sine 600:1800 tremolo 12 70 fade q 0.05 0.7 0.4
effect interferer  ogg synth 0.6 square 90 synth 0.6 whitenoise mix tremolo 25 100 fade q 0.01 0.6 0.1

# The music: a 16-second loop of four two-bar chords. Every note fades in and out within its
# own span, so the end meets the start without a click.
bgm="$out/BGM.ogg"
rm -f "$out"/BGM.wav "$bgm"
chord() {  # FILE NOTE NOTE NOTE : a four-second pad
  sox -R -n -r "$rate" -c 1 "$1" synth 4 sine "$2" synth 4 sine mix "$3" synth 4 sine mix "$4" \
    tremolo 0.5 20 fade h 0.4 4 0.6 vol 0.3
}
chord "$tmp/1.wav" A3 C4 E4
chord "$tmp/2.wav" F3 A3 C4
chord "$tmp/3.wav" C3 E3 G3
chord "$tmp/4.wav" G3 B3 D4
sox -R "$tmp"/1.wav "$tmp"/2.wav "$tmp"/3.wav "$tmp"/4.wav "$tmp/pad.wav"
sox -R -n -r "$rate" -c 1 "$tmp/bell.wav" synth 0.5 pluck E5 fade q 0.002 0.5 0.4 pad 0 1.5 vol 0.25
sox -R "$tmp/bell.wav" "$tmp/bell.wav" "$tmp/bell.wav" "$tmp/bell.wav" "$tmp/bell.wav" "$tmp/bell.wav" \
  "$tmp/bell.wav" "$tmp/bell.wav" "$tmp/bells.wav"
sox -R -m "$tmp/pad.wav" "$tmp/bells.wav" -C 1 "$bgm" norm -4

ls -l "$out"

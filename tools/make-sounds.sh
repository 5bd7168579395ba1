#!/usr/bin/env bash
# Generates the sound effects and the music loop into assets/Resources/Audio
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

# effect NAME EXT LEVEL SOX-EFFECTS... : one clip from a synth line, normalised to LEVEL dB and
# rounded off by a gentle low-pass, so that nothing clicks or hisses.
effect() {
  local name="$1" ext="$2" level="$3"
  shift 3
  rm -f "$out/$name".wav "$out/$name".ogg
  local opts=()
  if [ "$ext" = ogg ]; then opts=(-C 0); else opts=(-b 16); fi
  sox -R -n -r "$rate" -c 1 "${opts[@]}" "$out/$name.$ext" "$@" lowpass 6000 norm "$level"
}

# Interface: quiet, rounded ticks.
effect mouseclick  wav -8 synth 0.04 sine 1320 synth 0.04 sine mix 1980 fade q 0.002 0.04 0.035
effect mouseselect wav -12 synth 0.06 sine 990 fade q 0.006 0.06 0.05
effect cancel      wav -8 synth 0.16 sine 660:440 fade q 0.006 0.16 0.1
effect fast        wav -9 synth 0.14 sine 440:990 fade q 0.01 0.14 0.08
effect typing      wav -14 synth 0.025 pinknoise bandpass 3200 1q fade q 0.001 0.025 0.02
effect talk        wav -12 synth 0.07 triangle 587 lowpass 1500 fade q 0.006 0.07 0.05
# The desk and the cards: paper, wood and cloth.
effect put         wav -7 synth 0.12 sine 180:110 fade q 0.002 0.12 0.1
effect flipcard_1  wav -10 synth 0.12 pinknoise bandpass 1600 0.8q fade q 0.015 0.12 0.09
effect flipcard_2  wav -10 synth 0.16 pinknoise bandpass 2200 1q fade q 0.03 0.16 0.11
effect paper       ogg -10 synth 0.3 pinknoise bandpass 2600 1.2q tremolo 14 50 fade q 0.04 0.3 0.2
effect bookpage    ogg -10 synth 0.38 pinknoise bandpass 1600 0.8q fade h 0.14 0.38 0.22
# Story moments.
effect hit         ogg -6 synth 0.35 brownnoise synth 0.35 sine mix 80:45 lowpass 900 fade q 0.004 0.35 0.3
effect robot       ogg -10 synth 0.4 triangle 330 synth 0.4 sine mix 495 tremolo 18 60 lowpass 1400 fade q 0.02 0.4 0.15
effect interferer  ogg -10 synth 0.6 brownnoise synth 0.6 sine mix 110 tremolo 22 80 lowpass 1800 fade q 0.02 0.6 0.2
effect coindrop_1  ogg -7 synth 0.45 pluck 1760 synth 0.45 pluck mix 2637 fade q 0.001 0.45 0.35
effect magic       ogg -8 synth 0.8 sine 660:1320 synth 0.8 sine mix 990:1980 tremolo 10 50 fade q 0.08 0.8 0.5
effect thunder     ogg -6 synth 1.6 brownnoise lowpass 300 tremolo 3 60 fade q 0.2 1.6 1.1

# notes FILE LENGTH GAP NOTE... : soft plucked notes, one after another.
notes() {
  local file="$1" len="$2" gap="$3"
  shift 3
  local parts=() i=0
  for n in "$@"; do
    sox -R -n -r "$rate" -c 1 "$tmp/n$i.wav" synth "$len" pluck "$n" fade q 0.002 "$len" "$(awk -v l="$len" 'BEGIN { print l * 0.8 }')" pad 0 "$gap"
    parts+=("$tmp/n$i.wav")
    i=$((i + 1))
  done
  sox -R "${parts[@]}" "$file"
}
# A rising jingle for what the player receives.
notes "$tmp/itemget.wav" 0.22 0 A5 C6 E6 A6
rm -f "$out"/itemget.wav "$out"/itemget.ogg
sox -R "$tmp/itemget.wav" -C 0 "$out/itemget.ogg" lowpass 6000 norm -7
# The shop door's little bell, and the stolen music box's tune (A minor).
notes "$tmp/door.wav" 0.5 0 E6 C6
rm -f "$out"/doorbell.ogg
sox -R "$tmp/door.wav" -C 0 "$out/doorbell.ogg" lowpass 6000 norm -9
notes "$tmp/box.wav" 0.45 0 A5 E5 C6 B5 A5 E5 G5 A5
rm -f "$out"/musicbox.ogg
sox -R "$tmp/box.wav" -C 0 "$out/musicbox.ogg" lowpass 5000 reverb 30 norm -8

# The music: a 24-second loop in A minor (Am, F, C, E), a soft pad with a slow bell line
# above it. Every note fades in and out within its own span, so the end meets the start
# without a click.
bgm="$out/BGM.ogg"
rm -f "$out"/BGM.wav "$bgm"
chord() {  # FILE NOTE NOTE NOTE : a six-second pad
  sox -R -n -r "$rate" -c 1 "$1" synth 6 sine "$2" synth 6 sine mix "$3" synth 6 sine mix "$4" \
    tremolo 0.33 15 lowpass 1800 fade h 1.2 6 1.6 vol 0.3
}
chord "$tmp/1.wav" A3 C4 E4
chord "$tmp/2.wav" F3 A3 C4
chord "$tmp/3.wav" C3 E3 G3
chord "$tmp/4.wav" E3 G#3 B3
sox -R "$tmp"/1.wav "$tmp"/2.wav "$tmp"/3.wav "$tmp"/4.wav "$tmp/pad.wav"
notes "$tmp/bells.wav" 0.9 2.1 E5 A4 C5 E5 A4 F5 E5 D5
sox -R "$tmp/bells.wav" "$tmp/bellsq.wav" vol 0.22 pad 0.5 0
sox -R -m "$tmp/pad.wav" "$tmp/bellsq.wav" -C 1 "$bgm" trim 0 24 norm -6

ls -l "$out"

#!/usr/bin/env bash
# Synthesises the game's sound effects into assets/Sound/ with sox: mono 44.1 kHz 16-bit WAV,
# each faded in and out (no clicks) and normalised to -1 dBFS. Noise uses sox's repeatable
# random numbers, so running this again gives the same files.
#
#   tools/make_sounds.sh [output-folder]
set -euo pipefail

out="${1:-$(cd "$(dirname "$0")/.." && pwd)/assets/Sound}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

FMT=(-r 44100 -c 1 -b 16)

calc() { echo "$*" | bc -l; }

# layer <seconds-offset> <sox synth/effect arguments...>: one layer of a sound, padded to start
# at its offset; prints the file name.
layer() {
  local offset="$1"
  shift
  local file
  file="$(mktemp -p "$work" --suffix=.wav layer.XXXXXX)"
  sox -R -n "${FMT[@]}" "$file" "$@" pad "$offset" 0
  echo "$file"
}

# finish <name> <fade-in> <fade-out> <parts...> -- <effects...>: mixes the layers, applies the
# effects, fades both ends and writes the clip.
finish() {
  local name="$1" fade_in="$2" fade_out="$3"
  shift 3
  local parts=()
  while [[ $# -gt 0 && "$1" != "--" ]]; do
    parts+=("$1")
    shift
  done
  [[ $# -gt 0 ]] && shift
  local mixed="$work/$name.mix.wav"
  if [[ ${#parts[@]} -gt 1 ]]; then
    sox -R -m "${parts[@]}" "$mixed"
  else
    cp "${parts[0]}" "$mixed"
  fi
  sox -R "$mixed" "${FMT[@]}" "$out/$name.wav" gain -6 "$@" fade h "$fade_in" 0 "$fade_out" norm -1
}

# A sine partial that dies away: <offset> <hz> <amplitude> <decay-seconds>.
partial() {
  layer "$1" synth "$4" sine "$2" vol "$3" fade l 0.002 "$4" "$(calc "$4 - 0.002")"
}

# cut: a bright swish, band-passed noise sweeping up from 1.2 to 9 kHz, made of overlapping
# windows so the sweep is smooth.
cut() {
  local dur=0.24 steps=12 f0=1200 f1=9000
  local hop win layers=()
  hop=$(calc "$dur / ($steps + 1)")
  win=$(calc "$hop * 2")
  for i in $(seq 0 $((steps - 1))); do
    local f
    f=$(calc "$f0 * e(l($f1 / $f0) * $i / ($steps - 1))")
    layers+=("$(layer "$(calc "$hop * $i")" synth "$win" whitenoise bandpass "$f" 2q bandpass "$f" 3q \
      fade h "$hop" "$win" "$hop")")
  done
  finish cut 0.06 0.09 "${layers[@]}" -- highpass 500
}

# perfect: a bell-like chime on C6 with slightly inharmonic upper partials; a clear pitch, so
# it can be played higher along a streak.
perfect() {
  local f=1046.5
  finish perfect 0.002 0.2 \
    "$(partial 0 "$f" 1.0 1.8)" \
    "$(partial 0 "$(calc "$f * 2")" 0.30 1.0)" \
    "$(partial 0 "$(calc "$f * 3")" 0.10 0.6)" \
    "$(partial 0 "$(calc "$f * 4.17")" 0.16 0.4)" \
    "$(partial 0 "$(calc "$f * 5.43")" 0.08 0.25)" \
    -- highpass 80 trim 0 0.9
}

# impact: a low thud (a falling sine and rumbling noise) with a short distorted crunch on top.
impact() {
  finish impact 0.002 0.06 \
    "$(layer 0 synth 0.4 sine 120:38 vol 1.0 fade l 0.003 0.4 0.38)" \
    "$(layer 0 synth 0.18 brownnoise lowpass 300 vol 0.8 fade l 0.002 0.18 0.17)" \
    "$(layer 0 synth 0.1 whitenoise bandpass 2200 1q overdrive 20 vol 0.35 fade l 0.001 0.1 0.095)" \
    "$(layer 0.015 synth 0.07 whitenoise bandpass 4500 1.5q overdrive 25 vol 0.2 fade l 0.001 0.07 0.065)" \
    -- highpass 25
}

# A brassy note: sawtooth plus sines, low-passed: <offset> <hz> <seconds>.
brass() {
  layer "$1" synth "$3" sawtooth "$2" sine "$2" sine "$(calc "$2 * 2")" remix 1v0.45 2v0.6 3v0.2 \
    lowpass 2800 fade t 0.012 "$3" "$(calc "$3 * 0.4")"
}

# level_complete: a rising fanfare C5 E5 G5 and a held C6 over a lower C5.
level_complete() {
  finish level_complete 0.003 0.3 \
    "$(brass 0.00 523.25 0.16)" \
    "$(brass 0.12 659.25 0.16)" \
    "$(brass 0.24 783.99 0.16)" \
    "$(brass 0.36 1046.5 0.75)" \
    "$(brass 0.36 523.25 0.75)" \
    -- highpass 100
}

# A metallic clink: inharmonic sines that die fast: <offset> <hz> <amplitude>.
clink() {
  local at="$1" f="$2" a="$3"
  echo "$(partial "$at" "$f" "$a" 0.16)"
  echo "$(partial "$at" "$(calc "$f * 2.43")" "$(calc "$a * 0.6")" 0.09)"
  echo "$(partial "$at" "$(calc "$f * 3.91")" "$(calc "$a * 0.35")" 0.05)"
}

# coin_collect: a handful of coins jingling, clinks of different pitch close together.
coin_collect() {
  local layers=()
  while read -r at f a; do
    mapfile -t -O "${#layers[@]}" layers < <(clink "$at" "$f" "$a")
  done <<'CLINKS'
0.00 2637 1.0
0.05 3136 0.8
0.09 2794 0.9
0.15 3520 0.7
0.20 2960 0.8
0.27 3322 0.6
0.33 3951 0.5
CLINKS
  finish coin_collect 0.002 0.08 "${layers[@]}" -- highpass 1200
}

# box_complete: a lid closing on a box: a hollow woody knock and a softer rebound knock.
knock() {
  local at="$1" a="$2"
  echo "$(partial "$at" 165 "$a" 0.12)"
  echo "$(partial "$at" 330 "$(calc "$a * 0.5")" 0.07)"
  echo "$(layer "$at" synth 0.05 whitenoise bandpass 900 1.2q vol "$(calc "$a * 0.6")" fade l 0.001 0.05 0.049)"
}
box_complete() {
  local layers=()
  mapfile -t -O 0 layers < <(knock 0 1.0)
  mapfile -t -O "${#layers[@]}" layers < <(knock 0.075 0.35)
  finish box_complete 0.001 0.06 "${layers[@]}" -- highpass 60
}

# coin_spend: a cash register, a short mechanical ratchet then a bright bell ding.
coin_spend() {
  local layers=()
  for at in 0 0.025 0.05; do
    layers+=("$(layer "$at" synth 0.012 whitenoise vol 0.5 highpass 2500 fade l 0.0005 0.012 0.011)")
  done
  layers+=("$(layer 0.075 synth 0.05 brownnoise lowpass 700 vol 0.6 fade l 0.001 0.05 0.048)")
  local f=2349.3
  layers+=("$(partial 0.09 "$f" 1.0 1.2)")
  layers+=("$(partial 0.09 "$(calc "$f * 2.32")" 0.35 0.5)")
  layers+=("$(partial 0.09 "$(calc "$f * 4.25")" 0.15 0.2)")
  finish coin_spend 0.001 0.2 "${layers[@]}" -- highpass 150 trim 0 0.8
}

# equip: a soft click, a tiny tonal tick over a muffled noise tap.
equip() {
  finish equip 0.0005 0.02 \
    "$(layer 0 synth 0.03 sine 1700 vol 0.6 fade l 0.001 0.03 0.029)" \
    "$(layer 0 synth 0.015 whitenoise bandpass 2800 1q vol 0.5 fade l 0.0005 0.015 0.014)" \
    -- lowpass 6000 highpass 200
}

cut
perfect
impact
level_complete
coin_collect
box_complete
coin_spend
equip

for f in "$out"/*.wav; do
  printf '%-18s %6.3f s\n' "$(basename "$f")" "$(soxi -D "$f")"
done

#!/usr/bin/env bash
# Makes the app's two pieces of music with ffmpeg's expression source, so that no recorded sound
# ships with the code: a short rising start-up tune and a friendly three-times chime for a finished
# kitchen timer. Usage: make-clips.sh OUT_DIR
set -euo pipefail
out=${1:?usage: make-clips.sh OUT_DIR}
mkdir -p "$out"

# One plucked note: a sine with a softer octave above it, a 15 ms fade-in against clicks and an
# exponential decay. note START FREQ DECAY
note() {
  local s=$1 f=$2 d=$3
  printf '(between(t,%s,%s+2.5)*min(1,(t-%s)/0.015)*exp(-%s*(t-%s))*(sin(2*PI*%s*t)+0.35*sin(4*PI*%s*t)))' \
    "$s" "$s" "$s" "$d" "$s" "$f" "$f"
}

# Start-up tune: C5 E5 G5 then a held C6 over a G4 (2.4 s).
tune="0.22*($(note 0.00 523.25 3.5)+$(note 0.18 659.25 3.5)+$(note 0.36 783.99 3.5)+$(note 0.56 1046.50 2.2)+0.6*$(note 0.56 392.00 2.2))"
# Timer alarm: a rising third (G5, B5), three times (3.0 s).
alarm="0.25*($(note 0.0 783.99 5)+$(note 0.15 987.77 5)+$(note 1.0 783.99 5)+$(note 1.15 987.77 5)+$(note 2.0 783.99 5)+$(note 2.15 987.77 4))"

make() {
  local name=$1 expr=$2 length=$3
  # Commas inside a filter's option separate filters unless escaped.
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i "aevalsrc=${expr//,/\\,}:s=44100:d=${length}" \
    -af "afade=t=out:st=$(echo "$length - 0.3" | bc -l):d=0.3" -ac 1 -c:a libvorbis -q:a 4 "$out/$name.ogg.tmp.ogg"
  mv "$out/$name.ogg.tmp.ogg" "$out/$name.ogg"
}

make StartMusic "$tune" 2.4
make TimerAlarm "$alarm" 3.0

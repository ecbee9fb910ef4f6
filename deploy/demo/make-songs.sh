#!/usr/bin/env bash
# Makes one synthetic MP3 for every entry of a song list, so the demo station
# has something real to stream without shipping audio in the repository.
# Usage: make-songs.sh LIST OUTDIR
#
# Each song is a kick on every beat, an off-beat bass line (50-100 Hz, so a
# bass boost is plainly heard), a soft chord pad and a pentatonic melody.
# Tempo, key, chord colour, melody pattern, timbre and length all come from the
# entry's line number, so the same list always gives the same songs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=audio-common.sh
source "$here/audio-common.sh"

if [[ $# -ne 2 ]]; then
  echo "usage: $0 LIST OUTDIR" >&2
  exit 2
fi
list=$1
outdir=$2
[[ -f $list ]] || { echo "tavro: song list not found: $list" >&2; exit 1; }
tavro_require_ffmpeg
mkdir -p -- "$outdir"
tavro_clear_partials "$outdir"

# Peak budget: kick 0.34 + bass 0.18 + pad 0.12 + melody 0.17 = 0.81, so the
# sum can never clip, even after MP3 encoding overshoot. Real peaks sit near
# -8 dBFS, which leaves the player's bass boost some room before it clips.
song_graph() {
  local i=$1 dur=$2
  local bpm=$((84 + (i * 37) % 60))           # 84..143
  local key=$(((i * 5) % 12))                 # melody/pad key, semitones over A3
  local bkey=$(((i * 7) % 8))                 # bass root, semitones over 50 Hz
  local third=$((3 + i % 2))                  # minor or major pad
  local step=$((1 + i % 4))                   # melody walk over the pentatonic scale
  local offs=$(((i * 3) % 5))
  local rest=$((2 + i % 3))                   # every Nth eighth is silent
  local kf=$((42 + (i * 11) % 18))            # kick body 42..59 Hz
  local kd=$((6 + i % 5))                     # kick decay
  local a1 a2 a3
  case $((i % 4)) in                          # melody timbre
    0) a1=1.0 a2=0.0 a3=0.0 ;;                # pure
    1) a1=0.6 a2=0.0 a3=0.4 ;;                # hollow, square-ish
    2) a1=0.55 a2=0.3 a3=0.15 ;;              # bright, saw-ish
    3) a1=0.7 a2=0.3 a3=0.0 ;;                # reedy
  esac
  # Constants are worked out here once rather than per sample by ffmpeg.
  local b f0 fb fp1 fp2 fp3
  read -r b f0 fb fp1 fp2 fp3 < <(awk -v bpm="$bpm" -v k="$key" -v bk="$bkey" -v th="$third" 'BEGIN {
    printf "%.6f %.4f %.4f %.4f %.4f %.4f\n", 60 / bpm, 220 * 2 ^ (k / 12), 50 * 2 ^ (bk / 12),
      110 * 2 ^ (k / 12), 110 * 2 ^ ((k + th) / 12), 165 * 2 ^ (k / 12) }')
  local e
  # ld(0): time in the beat, ld(1): time in the eighth, ld(2): eighth index
  # within two bars, ld(3): melody frequency, ld(4): pentatonic degree.
  e="st(0,mod(t,$b));st(1,mod(t,$b/2));st(2,floor(mod(t*2/$b,16)));"
  e+="st(4,mod(ld(2)*$step+$offs,5));st(3,$f0*pow(2,(2*ld(4)+gte(ld(4),3))/12));"
  e+="0.34*sin(2*PI*($kf*ld(0)+90*(1-exp(-25*ld(0)))/25))*exp(-$kd*ld(0))*min(1,ld(0)*400)"
  e+="+0.18*sin(2*PI*$fb*(1+0.335*gte(mod(ld(2),8),4))*t)*sin(PI*mod(t+$b/2,$b)/$b)"
  e+="+0.04*(sin(2*PI*$fp1*t)+sin(2*PI*$fp2*t)+sin(2*PI*$fp3*t))*(0.7+0.3*sin(2*PI*t/(8*$b)))"
  e+="+0.17*gt(mod(ld(2),$rest),0)*sin(PI*ld(1)*2/$b)*exp(-3*ld(1))"
  e+="*($a1*sin(2*PI*ld(3)*t)+$a2*sin(4*PI*ld(3)*t)+$a3*sin(6*PI*ld(3)*t))"
  # Rendered at 22.05 kHz (nothing here goes near 11 kHz) and resampled on
  # encoding: evaluating the expression is most of the cost.
  printf "aevalsrc=exprs='%s':s=22050:d=%s,afade=t=in:d=0.02,afade=t=out:st=%s:d=2" \
    "$e" "$dur" "$((dur - 2))"
}

echo "tavro: making songs from $list into $outdir"
start=$SECONDS
made=0 kept=0 failed=0 running=0 i=0
# Each job is a subshell running ffmpeg: end the ffmpeg too, or it would
# keep writing after we are gone.
stop_jobs() {
  local j
  for j in $(jobs -p); do
    pkill -TERM -P "$j" 2>/dev/null || true
    kill -TERM "$j" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  tavro_clear_partials "$outdir"
  exit 130
}
trap stop_jobs INT TERM

while IFS= read -r name || [[ -n $name ]]; do
  [[ -n $name ]] || continue
  i=$((i + 1))
  out="$outdir/$name"
  if [[ -s $out ]]; then
    kept=$((kept + 1))
    continue
  fi
  if [[ $name == *' - '* ]]; then
    artist=${name%%' - '*}
    title=${name#*' - '}
  else
    artist="TAVRO FM"
    title=$name
  fi
  title=${title%.mp3}
  dur=$((20 + (i * 13) % 41))                 # 20..60 s
  tavro_encode "$out" "$dur" "$title" "$artist" "$(song_graph "$i" "$dur")" &
  made=$((made + 1))
  running=$((running + 1))
  if [[ $running -ge 2 ]]; then
    wait -n || failed=$((failed + 1))
    running=$((running - 1))
  fi
done <"$list"
while [[ $running -gt 0 ]]; do
  wait -n || failed=$((failed + 1))
  running=$((running - 1))
done

if [[ $failed -gt 0 ]]; then
  echo "tavro: $failed of $made songs failed; run this again to retry them" >&2
  exit 1
fi
echo "tavro: songs ready in $outdir ($made made, $kept already there, $((SECONDS - start)) s)"

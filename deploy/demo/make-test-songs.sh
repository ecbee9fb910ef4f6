#!/usr/bin/env bash
# Makes the few short MP3s that the integration tests stream: two distinct
# 2-second tones (to tell which one is playing and to reach a natural end
# quickly), one whose name needs URL encoding, and one long enough to seek in
# and to cut the server under.
# In OUTDIR/variants it also makes one short song for each kind of MP3 met in
# the wild (bit-rate modes, sample rates, tag layouts), each silent at
# first and loud after, so that a VBR encoder changes its bit rate mid-song.
# Usage: make-test-songs.sh OUTDIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=audio-common.sh
source "$here/audio-common.sh"

if [[ $# -ne 1 ]]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
outdir=$1
tavro_require_ffmpeg
mkdir -p -- "$outdir"
tavro_clear_partials "$outdir"

echo "tavro: making test songs in $outdir"
made=0
# name|seconds|title|lavfi source (mono)
while IFS='|' read -r name dur title graph; do
  [[ -s $outdir/$name ]] && continue
  tavro_encode "$outdir/$name" "$dur" "$title" "TAVRO FM Test" "$graph"
  made=$((made + 1))
done <<'EOF'
short-a.mp3|2.0|Short A|sine=f=440:r=44100
short-b.mp3|2.0|Short B|sine=f=660:r=44100
name with space & [x].mp3|2.0|Name With Space|sine=f=550:r=44100
long.mp3|40|Long|aevalsrc=exprs='0.4*sin(2*PI*80*t)+0.2*sin(2*PI*330*t)*(0.5+0.5*sin(2*PI*t))':s=22050
EOF

# Writes a 32-bit unsigned number as 4 little-endian bytes, in printf %b form.
le32() {
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
    $((($1 >> 16) & 255)) $((($1 >> 24) & 255))
}

# Appends an APEv2 tag (header, one Title item, footer) to a file.
append_apev2() {
  local title="APE Tagged" zeros='\0\0\0\0\0\0\0\0' size
  size=$((8 + 6 + ${#title} + 32))
  printf '%b' "APETAGEX$(le32 2000)$(le32 $size)$(le32 1)$(le32 $((0xA0000000)))$zeros" \
    "$(le32 ${#title})$(le32 0)Title\\0$title" \
    "APETAGEX$(le32 2000)$(le32 $size)$(le32 1)$(le32 $((0x80000000)))$zeros" >>"$1"
}

variants=$outdir/variants
mkdir -p -- "$variants"
tavro_clear_partials "$variants"
# Silence for a second, then pink noise: a VBR encoder's first frames are
# then far smaller than the rest.
graph="anoisesrc=c=pink:a=0.5:r=48000:seed=7,volume='if(lt(t,1),0,1)':eval=frame"
cover=$variants/.cover.png.part
vmade=0
# name|seconds|encoder arguments|extra
while IFS='|' read -r name dur args extra; do
  [[ -s $variants/$name ]] && continue
  tmp="$variants/.$name.$BASHPID.part"
  inputs=(-f lavfi -i "$graph")
  maps=()
  if [[ $extra == cover ]]; then
    ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi \
      -i "nullsrc=s=512x512,geq=lum='random(1)*255':cb=128:cr=128" -frames:v 1 -f image2 -c:v png "$cover"
    inputs+=(-i "$cover")
    maps=(-map 0:a -map 1:v -c:v copy -disposition:v attached_pic)
  fi
  # shellcheck disable=SC2086 # the arguments are words from the table
  if ! ffmpeg -nostdin -hide_banner -loglevel error -y -threads 1 "${inputs[@]}" -t "$dur" \
      "${maps[@]}" -c:a libmp3lame $args -id3v2_version 3 -metadata title="Variant $name" \
      -metadata artist="TAVRO FM Test" -f mp3 "$tmp"; then
    rm -f -- "$tmp"
    echo "tavro: ffmpeg failed for variants/$name" >&2
    exit 1
  fi
  [[ $extra == apev2 ]] && append_apev2 "$tmp"
  mv -f -- "$tmp" "$variants/$name"
  vmade=$((vmade + 1))
done <<'EOF'
cbr128.mp3|3|-ac 2 -ar 44100 -b:a 128k|
vbr-xing.mp3|3|-ac 2 -ar 44100 -q:a 0|
vbr-no-xing.mp3|3|-ac 2 -ar 44100 -q:a 0 -write_xing 0|
abr.mp3|3|-ac 2 -ar 44100 -abr 1 -b:a 160k|
mono-22k.mp3|3|-ac 1 -ar 22050 -b:a 64k|
mpeg2-16k.mp3|3|-ac 1 -ar 16000 -b:a 32k|
cbr320.mp3|3|-ac 2 -ar 48000 -b:a 320k|
id3v2-cover.mp3|3|-ac 2 -ar 44100 -b:a 128k|cover
apev2.mp3|3|-ac 2 -ar 44100 -b:a 128k|apev2
id3v1.mp3|3|-ac 2 -ar 44100 -b:a 128k -write_id3v1 1|
gapless.mp3|2.345|-ac 2 -ar 48000 -b:a 192k|
EOF
rm -f -- "$cover"
echo "tavro: test songs ready in $outdir ($made made, $vmade variants)"

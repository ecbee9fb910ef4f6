#!/usr/bin/env bash
# Makes the few short MP3s that the integration tests stream: two distinct
# 2-second tones (to tell which one is playing and to reach a natural end
# quickly), one whose name needs URL encoding, and one long enough to seek in
# and to cut the server under.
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
echo "tavro: test songs ready in $outdir ($made made)"

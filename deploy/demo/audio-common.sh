# shellcheck shell=bash
# Shared by make-songs.sh and make-test-songs.sh (sourced, not run).
# Both write MP3s that nginx serves while they are being made, and both may be
# interrupted, so a file only ever appears under its final name complete.

tavro_require_ffmpeg() {
  command -v ffmpeg >/dev/null 2>&1 || {
    echo "tavro: ffmpeg is missing: run scripts/setup.sh (or apt-get install ffmpeg)" >&2
    exit 1
  }
  # Not `ffmpeg | grep -q`: grep quitting early makes the pipeline fail under pipefail.
  local encoders
  encoders=$(ffmpeg -hide_banner -encoders 2>/dev/null || true)
  [[ $encoders == *libmp3lame* ]] || {
    echo "tavro: this ffmpeg has no libmp3lame encoder: install Debian's ffmpeg package" >&2
    exit 1
  }
}

# Temp files of an interrupted run start with '.' and end in '.part'; they are
# never taken for finished songs, and the next run clears them away.
tavro_clear_partials() {
  find "$1" -maxdepth 1 -type f -name '.*.part' -delete
}

# tavro_encode OUT DURATION TITLE ARTIST LAVFI_GRAPH
# One mono lavfi source, duplicated to stereo, 44.1 kHz CBR 128 kbit/s.
# -threads 1: the callers run two of these at once on a 2-core machine.
tavro_encode() {
  local out=$1 dur=$2 title=$3 artist=$4 graph=$5
  local dir base tmp
  dir=$(dirname -- "$out")
  base=$(basename -- "$out")
  tmp="$dir/.$base.$BASHPID.part"
  if ! ffmpeg -nostdin -hide_banner -loglevel error -y -threads 1 \
      -f lavfi -i "$graph" -t "$dur" \
      -ac 2 -ar 44100 -c:a libmp3lame -b:a 128k -threads 1 \
      -id3v2_version 3 -metadata title="$title" -metadata artist="$artist" \
      -metadata album="TAVRO FM Demo" \
      -f mp3 "$tmp"; then
    rm -f -- "$tmp"
    echo "tavro: ffmpeg failed for $base" >&2
    return 1
  fi
  mv -f -- "$tmp" "$out"
}

#!/usr/bin/env bash
# Quick sanity check of a song list while editing it by hand. The build's own
# validation is the one that counts; this only catches slips early.
# Usage: check-list.sh [LIST]   (default: songs.txt beside this script)
set -euo pipefail
export LC_ALL=C

list=${1:-"$(dirname "$0")/songs.txt"}
[[ -f $list ]] || { echo "tavro: no such list: $list" >&2; exit 2; }

fail=0
bad() { echo "tavro: $list: $*" >&2; fail=1; }

# A trailing newline is required, or `read` below silently drops the last line.
[[ -z $(tail -c1 "$list") ]] || bad "last line has no newline"
grep -q $'\r' "$list" && bad "CR characters found (use LF line ends)"
grep -qn '^$' "$list" && bad "blank line at $(grep -n '^$' "$list" | head -1 | cut -d: -f1)"
iconv -f UTF-8 -t UTF-8 "$list" >/dev/null 2>&1 || bad "not valid UTF-8"

sort -c "$list" 2>/dev/null || bad "not in LC_ALL=C sort order: $(sort -c "$list" 2>&1 || true)"
dups=$(sort "$list" | uniq -d)
[[ -z $dups ]] || bad "duplicates: $dups"

# ']' first and '-' last keep them literal inside the bracket expression.
allowed='^[][A-Za-z0-9 ._()&-]+$'
n=0 nosep=0 bracket=0 paren=0 amp=0 digit=0 lower=0
declare -A label_count=()
prev_label="" interleaved=""
declare -A seen_label=()
while IFS= read -r line; do
  n=$((n + 1))
  [[ $line =~ $allowed ]] || bad "line $n has a character outside [A-Za-z0-9 ._()&[]-]: $line"
  [[ $line == *.mp3 ]] || bad "line $n does not end in .mp3: $line"
  [[ $line == *'['* ]] && bracket=$((bracket + 1))
  [[ $line == *'('*')'* ]] && paren=$((paren + 1))
  [[ $line == [0-9]* ]] && digit=$((digit + 1))
  [[ $line == [a-z]* ]] && lower=$((lower + 1))
  if [[ $line == *' - '* ]]; then
    label=${line%%' - '*}
    [[ $label == *'&'* ]] && amp=$((amp + 1))
  else
    label="TAVRO FM"
    nosep=$((nosep + 1))
  fi
  label_count[$label]=$(( ${label_count[$label]:-0} + 1 ))
  if [[ $label != "$prev_label" && -n ${seen_label[$label]:-} ]]; then
    interleaved="$label"
  fi
  seen_label[$label]=1
  prev_label=$label
done <"$list"

labels=${#label_count[@]}
echo "tavro: $n entries, $labels artist labels, $nosep without separator, $bracket bracketed, $paren parenthesised, $amp with & in the artist, $digit starting with a digit, $lower starting lower-case"
echo "tavro: label whose songs are not adjacent: ${interleaved:-none}"

[[ $n -eq 66 ]] || bad "expected 66 entries, found $n"
[[ $labels -eq 22 ]] || bad "expected 22 artist labels, found $labels"
[[ $nosep -eq 5 ]] || bad "expected 5 entries without ' - ', found $nosep"
[[ $bracket -eq 1 ]] || bad "expected exactly 1 bracketed entry, found $bracket"
[[ $paren -ge 4 ]] || bad "expected at least 4 parenthesised entries, found $paren"
[[ $amp -ge 1 ]] || bad "expected an artist with &"
[[ $digit -ge 2 ]] || bad "expected a few entries starting with a digit"
[[ $lower -ge 2 ]] || bad "expected at least 2 entries starting lower-case"
[[ -n $interleaved ]] || bad "expected one label whose songs are not adjacent"

# Labels that differ only in letter case must stay distinct labels.
case_twins=$(printf '%s\n' "${!label_count[@]}" | tr '[:upper:]' '[:lower:]' | sort | uniq -d)
[[ -n $case_twins ]] || bad "expected two labels differing only in letter case"

[[ $fail -eq 0 ]] && echo "tavro: $list looks right"
exit "$fail"

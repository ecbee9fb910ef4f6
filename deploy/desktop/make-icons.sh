#!/usr/bin/env bash
# Renders the icon's PNG sizes from tavro-fm.svg, so that neither the window
# nor a desktop needs an SVG reader to show it. Rerun after changing the SVG;
# needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$here/tavro-fm.svg" -o "$here/icons/tavro-fm-$size.png"
done

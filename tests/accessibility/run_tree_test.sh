#!/usr/bin/env bash
# Reads the player's accessibility tree under a private X server and session
# bus (with the accessibility bus it starts on demand). The bus starts inside
# the X server so that AT-SPI's registry can type keys into it.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in dbus-run-session xvfb-run /usr/bin/python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is missing"; exit 0; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is missing"; exit 0; }
exec xvfb-run -a dbus-run-session -- /usr/bin/python3 "$here/read_tree.py" "$program"

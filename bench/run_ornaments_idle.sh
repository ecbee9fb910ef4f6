#!/bin/sh
# Runs the ornaments' idle benchmark under a private X server for each scene
# graph. Usage: bench/run_ornaments_idle.sh [seconds=60] [build dir]
set -eu
seconds=${1:-60}
build=${2:-"$(dirname "$0")/../build/default"}
for backend in software opengl; do
    xvfb-run -a -s "-screen 0 1280x800x24" "$build/bench/ornaments_idle" "$seconds" "$backend"
done

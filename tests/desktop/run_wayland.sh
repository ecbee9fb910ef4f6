#!/usr/bin/env bash
# The player on a Wayland desktop and nothing else: a Weston nested in a
# private X server (which gives it a seat with a keyboard, as a desktop has;
# Qt 6.4's Wayland client crashes on a seat without one, so Weston's headless
# backend cannot stand in), a private session bus, a private sound server
# (a PulseAudio with one null sink: with none the player holds the song,
# as it should, and the position would not move), the demo station. The
# player sees no X display: it must come up as a Wayland client and play:
# asked over its media controls, it reports Playing and the position moves on.
# Usage: run_wayland.sh PROGRAM SOURCE_DIR
set -euo pipefail
program=$1
root=$2
for tool in weston xvfb-run dbus-run-session playerctl pulseaudio pactl; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is missing"; exit 0; }
done
[[ -d $root/var/demo/songs ]] || { echo "SKIP: no demo songs (scripts/setup.sh makes them)"; exit 0; }

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
server=""
cleanup() {
  # Weston and its X server are one process group of their own.
  [[ -n ${compositor:-} ]] && { kill -- "-$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null || true; }
  [[ -n ${sound:-} ]] && { kill "$sound" 2>/dev/null; wait "$sound" 2>/dev/null || true; }
  [[ -z $server ]] || "$root/deploy/demo/server.sh" stop "$server" >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The station the program is built for; one already running there is used.
if ! (exec 3<>/dev/tcp/127.0.0.1/48443) 2>/dev/null; then
  server=$work/server
  "$root/deploy/demo/server.sh" start 48443 "$root/var/demo/songs" "$root/var/demo/tls" "$server" >/dev/null
fi

# Root may run it outside system mode when told so; only this test knows
# where its socket is.
export PULSE_SERVER=unix:$work/pulse-native PULSE_CLIENTCONFIG=$work/pulse-client.conf
: >"$PULSE_CLIENTCONFIG"
pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --use-pid-file=no \
  --log-target=file:"$work/pulse.log" -L "module-null-sink sink_name=tavro_wayland" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse-native" &
sound=$!
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "FAIL: pulseaudio did not start"; cat "$work/pulse.log"; exit 1; }

setsid xvfb-run -a weston --backend=x11-backend.so --socket=tavro-wayland --idle-time=0 \
  --log="$work/weston.log" &
compositor=$!
for _ in $(seq 200); do [[ -S $XDG_RUNTIME_DIR/tavro-wayland ]] && break; sleep 0.1; done
[[ -S $XDG_RUNTIME_DIR/tavro-wayland ]] || { echo "FAIL: weston did not start"; cat "$work/weston.log"; exit 1; }

# As a Wayland session sets it: no DISPLAY, so no X fallback either.
export WAYLAND_DISPLAY=tavro-wayland XDG_SESSION_TYPE=wayland
unset DISPLAY QT_QPA_PLATFORM
dbus-run-session -- bash -s "$program" "$work" <<'INNER'
set -euo pipefail
program=$1
work=$2
"$program" 2>"$work/player.log" &
player=$!
trap 'kill $player 2>/dev/null; wait $player 2>/dev/null || true' EXIT
ask() { playerctl -p tavro_fm "$@" 2>/dev/null || true; }
for _ in $(seq 200); do [[ $(ask status) ]] && break; kill -0 $player 2>/dev/null || break; sleep 0.1; done
if ! kill -0 $player 2>/dev/null; then
  echo "FAIL: the player ended on Wayland"; cat "$work/player.log"; exit 1
fi
ask play
start=""
for _ in $(seq 200); do
  if [[ $(ask status) == Playing ]]; then
    position=$(ask position)
    [[ -z $start ]] && start=$position
    if [[ -n $start ]] && awk -v a="$start" -v b="$position" 'BEGIN { exit !(b - a >= 1) }'; then
      echo "played on Wayland from ${start}s to ${position}s"
      exit 0
    fi
  fi
  sleep 0.1
done
echo "FAIL: on Wayland the player did not play (status $(ask status), position $(ask position))"
cat "$work/player.log"
exit 1
INNER

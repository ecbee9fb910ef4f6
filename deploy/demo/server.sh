#!/usr/bin/env bash
# Starts and stops a private nginx that serves a folder of songs over HTTPS on
# loopback: the demo station for ./run and the real server for the
# integration tests. Each instance lives in its own state folder (config, pid,
# logs, temp files), so several can run side by side on different ports.
#
# Usage:
#   server.sh start PORT SONGS_DIR TLS_DIR STATE_DIR [CERT_NAME]
#       CERT_NAME is a certificate in TLS_DIR (default: server; the fault
#       tests use wronghost or untrusted).
#   server.sh stop STATE_DIR [now]
#       Graceful by default; "now" drops open connections at once (to cut a
#       stream mid-song).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

usage() {
  echo "usage: $0 start PORT SONGS_DIR TLS_DIR STATE_DIR [CERT_NAME]" >&2
  echo "       $0 stop STATE_DIR [now]" >&2
  exit 2
}

nginx_bin() {
  local n
  n=$(command -v nginx || true)
  [[ -z $n && -x /usr/sbin/nginx ]] && n=/usr/sbin/nginx
  [[ -n $n ]] || { echo "tavro: nginx is missing: run scripts/setup.sh (or apt-get install nginx)" >&2; exit 1; }
  echo "$n"
}

# Prints the pid of this state folder's nginx master if it is running.
running_pid() {
  local pidfile=$1/nginx.pid pid
  [[ -s $pidfile ]] || return 1
  pid=$(<"$pidfile")
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  [[ -r /proc/$pid/comm && $(</proc/"$pid"/comm) == nginx ]] || return 1
  echo "$pid"
}

port_busy() {
  if command -v ss >/dev/null 2>&1; then
    [[ -n $(ss -Hltn "sport = :$1" 2>/dev/null) ]]
  else
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
  fi
}

# Percent-encodes everything but RFC 3986 unreserved characters, byte by byte.
url_encode() {
  local LC_ALL=C s=$1 out="" c i
  for ((i = 0; i < ${#s}; i++)); do
    c=${s:i:1}
    case $c in
      [A-Za-z0-9._~-]) out+=$c ;;
      *) printf -v c '%%%02X' "'$c"; out+=$c ;;
    esac
  done
  printf '%s' "$out"
}

# Escapes a value for the replacement side of a sed s||| command.
sed_escape() { printf '%s' "$1" | sed -e 's/[\\|&]/\\&/g'; }

stop() {
  local state=$1 mode=${2:-} pid i
  if ! pid=$(running_pid "$state"); then
    echo "tavro: no song server running from $state"
    return 0
  fi
  echo "tavro: stopping song server (pid $pid)"
  if [[ $mode == now ]]; then
    kill -TERM "$pid" 2>/dev/null || true
  else
    # QUIT is nginx -s quit without needing the config: finish open requests.
    kill -QUIT "$pid" 2>/dev/null || true
  fi
  for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    # A player with a download in flight can hold a graceful quit open; after
    # 3 s stop waiting for it.
    if [[ $i -eq 30 ]]; then
      kill -TERM "$pid" 2>/dev/null || true
    fi
    sleep 0.1
  done
  echo "tavro: song server (pid $pid) ignored QUIT and TERM; killing it"
  kill -KILL "$pid" 2>/dev/null || true
  pkill -KILL -P "$pid" 2>/dev/null || true
}

start() {
  local port=$1 songs=$2 tls=$3 state=$4 cert=${5:-server}
  local nginx user_line i first url probe_args code

  [[ $port =~ ^[0-9]+$ && $port -ge 1 && $port -le 65535 ]] ||
    { echo "tavro: not a port number: $port" >&2; exit 2; }
  [[ -d $songs ]] || { echo "tavro: songs folder not found: $songs (run scripts/setup.sh)" >&2; exit 1; }
  [[ -s $tls/$cert.pem && -s $tls/$cert.key ]] ||
    { echo "tavro: no certificate $cert.pem/$cert.key in $tls (run scripts/setup.sh)" >&2; exit 1; }
  nginx=$(nginx_bin)

  mkdir -p -- "$state/tmp"
  songs=$(realpath -- "$songs")
  tls=$(realpath -- "$tls")
  state=$(realpath -- "$state")

  # A leftover instance from this same folder (an earlier run that was killed)
  # is ours to replace; anything else on the port is not.
  if running_pid "$state" >/dev/null; then
    stop "$state"
  fi
  if port_busy "$port"; then
    echo "tavro: port $port is busy: stop what uses it (ss -ltnp 'sport = :$port') or choose another port" >&2
    exit 1
  fi

  if [[ $EUID -eq 0 ]]; then
    # As root nginx would drop its workers to nobody, who may not be able to
    # read a checkout under /root.
    user_line="user root root;"
  else
    user_line="# not started as root: workers run as $(id -un)"
  fi

  echo "tavro: starting song server on https://127.0.0.1:$port/songs/ ($cert certificate, state in $state)"
  sed -e "s|@USER_LINE@|$(sed_escape "$user_line")|g" \
      -e "s|@PORT@|$port|g" \
      -e "s|@SONGS_DIR@|$(sed_escape "$songs")|g" \
      -e "s|@TLS_DIR@|$(sed_escape "$tls")|g" \
      -e "s|@STATE_DIR@|$(sed_escape "$state")|g" \
      -e "s|@CERT@|$(sed_escape "$cert")|g" \
      "$here/nginx.conf.in" >"$state/nginx.conf"
  rm -f -- "$state/nginx.pid"

  # -e: nginx opens its compiled-in error log before reading the config.
  if ! "$nginx" -p "$state/" -c "$state/nginx.conf" -e "$state/error.log" 2>"$state/start.log"; then
    echo "tavro: nginx failed to start:" >&2
    sed 's/^/  /' "$state/start.log" >&2
    exit 1
  fi

  # Ready means a real TLS request for a real file answers. The wronghost and
  # untrusted certificates are meant to fail verification, so for them only
  # the server's being up is checked.
  first=$(find "$songs" -maxdepth 1 -type f ! -name '.*' -printf '%f\n' | LC_ALL=C sort | head -n 1)
  url="https://127.0.0.1:$port/songs/$(url_encode "$first")"
  if [[ $cert == server ]]; then
    probe_args=(--cacert "$tls/ca.pem")
  else
    probe_args=(--insecure)
  fi
  for ((i = 0; i < 50; i++)); do
    code=$(curl -s -o /dev/null -w '%{http_code}' --max-time 1 -r 0-0 "${probe_args[@]}" "$url" || true)
    if [[ $code == 206 || $code == 200 || ( -z $first && $code != 000 ) ]]; then
      echo "tavro: song server ready (pid $(<"$state/nginx.pid"))"
      return 0
    fi
    sleep 0.1
  done
  echo "tavro: song server did not answer $url within 5 s (last HTTP status $code); see $state/error.log" >&2
  stop "$state" now >&2
  exit 1
}

case ${1:-} in
  start)
    [[ $# -eq 5 || $# -eq 6 ]] || usage
    command -v curl >/dev/null 2>&1 ||
      { echo "tavro: curl is missing: run scripts/setup.sh (or apt-get install curl)" >&2; exit 1; }
    shift
    start "$@"
    ;;
  stop)
    [[ $# -eq 2 || $# -eq 3 ]] || usage
    [[ -z ${3:-} || $3 == now ]] || usage
    stop "$2" "${3:-}"
    ;;
  *) usage ;;
esac

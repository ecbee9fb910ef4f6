#!/usr/bin/env bash
# Builds and tests TAVRO FM on Debian 13 (Qt 6.8, libmpv 0.40, FFmpeg 7.1) in a
# Debian 13 root made here with debootstrap, from the same registry as this
# machine's own apt sources. The root is made once and reused; each run copies
# this tree into it (its /src), installs the packages through scripts/setup.sh
# from the Debian 13 suite, builds with the default preset and runs the whole
# suite there, offscreen, on a loopback of its own.
# Usage: scripts/debian13.sh [test] [CTEST_ARGS...]
#        scripts/debian13.sh package   (the .deb, installed by apt in a bare root)
#        scripts/debian13.sh run COMMAND...   (in /src inside the root)
# TAVRO_DEBIAN13_ROOT chooses where the root lives (default var/debian13/root).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
step() { echo "tavro-debian13: $*"; }
die() { echo "tavro-debian13: $*" >&2; exit 1; }
t0=$SECONDS
elapsed() { step "$1 took $((SECONDS - t0)) s"; t0=$SECONDS; }

[[ $EUID -eq 0 ]] || die "making and entering a root needs root: sudo $0 $*"
root=$(realpath -m "${TAVRO_DEBIAN13_ROOT:-$here/var/debian13/root}")
# A bare root, as debootstrap left it, to install the package into.
bare=$root.bare
# Two runs sharing a root (two clones in CI) take turns.
mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
flock 9
command_name=${1:-test}
[[ $# -gt 0 ]] && shift

# The first entry of this machine's own sources for a suite other than
# security, as deb822 (`URIs:`) or one-line (`deb URI SUITE …`).
host_registry() {
  local f uri
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    uri=$(awk '/^URIs:/ {u=$2} /^Suites:/ && u != "" && $0 !~ /security/ {print u; exit} /^$/ {u=""}' "$f")
    [[ -n $uri ]] && { echo "$uri"; return; }
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    uri=$(awk '$1 == "deb" && $0 !~ /security/ {for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) {print $i; exit}}' "$f")
    [[ -n $uri ]] && { echo "$uri"; return; }
  done
}

make_root() {
  [[ -f $root/.tavro-root ]] && return
  command -v debootstrap >/dev/null 2>&1 || {
    step "installing debootstrap on this machine"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
  }
  local registry
  registry=$(host_registry)
  [[ -n $registry ]] || die "no registry found in /etc/apt/sources.list*: cannot choose where to fetch Debian 13 from"
  step "making a Debian 13 root in $root from $registry"
  rm -rf "$root" "$bare"
  debootstrap --variant=minbase trixie "$root" "$registry"
  printf 'Types: deb\nURIs: %s\nSuites: trixie trixie-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$registry" >"$root/etc/apt/sources.list.d/debian.sources"
  rm -f "$root/etc/apt/sources.list"
  # The registry here may be a snapshot whose Release files are past their
  # dates, as the host's own apt settings allow.
  printf 'Acquire::Check-Valid-Until "false";\nAcquire::Check-Date "false";\n' \
    >"$root/etc/apt/apt.conf.d/80tavro-registry"
  # A root that can be made again needs no fsync after each package.
  echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/tavro-unsafe-io"
  cp -a "$root" "$bare"
  touch "$bare/.tavro-root" "$root/.tavro-root"
  elapsed "debootstrap"
}

# Runs a command inside a root, with /proc, /sys and /dev in a mount namespace
# of its own, so nothing stays mounted on the host when it ends. With
# --private-net it has only its own loopback: servers the tests start there
# meet nothing of the host's.
in_root() {
  local dir=$1 net=()
  shift
  [[ ${1:-} == --private-net ]] && { net=(--net); shift; }
  NET="${net[*]}" unshare --mount --propagation private "${net[@]}" -- bash -euc '
    dir=$1; shift
    [[ -n $NET ]] && ip link set lo up
    mount -t proc proc "$dir/proc"
    mount --rbind /sys "$dir/sys"
    mount --rbind /dev "$dir/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$dir/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$dir/tmp"
    cp -f /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
    exec chroot "$dir" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
  ' in-root "$dir" "$@"
}

# This machine's CA files, so HTTPS from inside (npm) trusts what it does here.
trust_host_cas() {
  local dir=$1
  mkdir -p "$dir/usr/local/share/ca-certificates"
  cp -f /usr/local/share/ca-certificates/*.crt "$dir/usr/local/share/ca-certificates/" 2>/dev/null || true
}

# This tree's files (committed or not, but not ignored) and its generated
# media become the root's /src. Only files whose text changed are written, so
# the build folder kept there rebuilds what changed, even for a fresh clone.
sync_tree() {
  local src=$root/src stage f
  stage=$(mktemp -d)
  git ls-files -z -c -o --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$stage"
  mkdir -p "$src/var"
  while IFS= read -r -d '' f; do
    cmp -s "$stage/$f" "$src/$f" && continue
    mkdir -p "$(dirname "$src/$f")"
    cp -f --preserve=mode "$stage/$f" "$src/$f"
  done < <(cd "$stage" && find . ! -type d -print0)
  while IFS= read -r -d '' f; do
    [[ -e $stage/$f ]] || rm -f "$src/$f"
  done < <(cd "$src" && find . \( -path ./build -o -path ./var \) -prune -o ! -type d -print0)
  rm -rf "$stage"
  for f in fonts demo test; do
    [[ -d var/$f && ! -d $src/var/$f ]] && cp -a "var/$f" "$src/var/$f"
  done
  return 0
}

set_up() {
  make_root
  sync_tree
  trust_host_cas "$root"
  # ca-certificates comes with the set-up's packages; once there, it takes in
  # the host's CA files too.
  in_root "$root" bash -ec 'cd /src && scripts/setup.sh && update-ca-certificates >/dev/null'
  elapsed "set-up"
}

# The .deb's maintainer, as the configure step would find it here: the root
# has neither Debian's variables nor this tree's git identity.
host_maintainer() {
  if [[ -n ${DEBEMAIL:-} ]]; then
    echo "${DEBFULLNAME:-} <$DEBEMAIL>"
    return
  fi
  local name email
  name=$(git config user.name 2>/dev/null) || return 0
  email=$(git config user.email 2>/dev/null) || return 0
  echo "$name <$email>"
}

# A warning of the compiler or of qmllint fails the build.
build() {
  in_root "$root" bash -ec 'set -o pipefail
    cd /src && cmake --preset default ${1:+"-DTAVRO_PACKAGE_MAINTAINER=$1"} >/dev/null
    cmake --build --preset default 2>&1 | tee /root/build.log
    if grep -q "warning:" /root/build.log; then echo "tavro-debian13: the build warned"; exit 1; fi
    cmake --build --preset default --target all_qmllint' build "$(host_maintainer)"
  elapsed "build"
}

versions() {
  in_root "$root" bash -c '
    . /etc/os-release; echo "tavro-debian13: $PRETTY_NAME"
    dpkg-query -W -f="tavro-debian13:   \${Package} \${Version}\n" \
      libqt6core6t64 libmpv2 libavformat61 nginx g++ qt6-declarative-dev-tools 2>/dev/null'
}

run_suite() {
  versions
  local status=0
  in_root "$root" --private-net bash -c 'cd /src && ctest --preset default "$@"' ctest "$@" || status=$?
  elapsed "ctest"
  return $status
}

# The .deb made in the root, installed by apt into a copy of the bare root
# with nothing else, must bring all the program needs to start: it opens
# libmpv and loads the QML modules, then keeps running offscreen, instead of
# quitting on a missing library or module.
package() {
  in_root "$root" bash -ec 'cd /src && rm -rf build/package &&
    cpack --config build/default/CPackConfig.cmake -B build/package >/dev/null &&
    dpkg-deb -f build/package/tavro-fm_*_amd64.deb Package Version Depends'
  local try=$root.try status=0
  rm -rf "$try"
  cp -a "$bare" "$try"
  cp "$root"/src/build/package/tavro-fm_*_amd64.deb "$try/root/"
  # The demo deployment built into the program names its CA by its place in
  # the build root; without it the program says so and quits.
  mkdir -p "$try/src/var/demo"
  cp -a "$root/src/var/demo/tls" "$try/src/var/demo/"
  # The packages the build root fetched already are not fetched again.
  cp -al "$root/var/cache/apt/archives/." "$try/var/cache/apt/archives/" 2>/dev/null || true
  in_root "$try" bash -ec 'export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    apt-get install -y -q --no-install-recommends /root/tavro-fm_*_amd64.deb >/root/apt.log ||
      { tail -n 20 /root/apt.log; exit 1; }
    echo "tavro-debian13: installed with $(grep -c "^Setting up" /root/apt.log) packages"' ||
    status=$?
  # On a loopback of its own: it meets no song server of this machine's.
  [[ $status -ne 0 ]] || in_root "$try" --private-net bash -ec '
    mkdir -m 700 /tmp/runtime
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/runtime tavro-fm >/tmp/player.log 2>&1 &
    pid=$!
    started() { grep -q "/libmpv\.so\.2" /proc/$pid/maps && grep -q "/qml/QtQuick/" /proc/$pid/maps; }
    for ((i = 0; i < 120; i++)); do
      kill -0 $pid 2>/dev/null || break
      started && break
      sleep 0.5
    done
    started_ok=0
    kill -0 $pid 2>/dev/null && started && started_ok=1
    # A window that fails to build ends the program just after its modules load.
    sleep 5
    kill -0 $pid 2>/dev/null || started_ok=0
    kill $pid 2>/dev/null || true
    wait $pid || true
    if [[ $started_ok -ne 1 ]]; then
      echo "tavro-debian13: the installed program did not start:" >&2
      cat /tmp/player.log >&2
      exit 1
    fi' || status=$?
  rm -rf "$try"
  [[ $status -eq 0 ]] || die "the package did not install, or the program it installed did not start"
  step "the installed program opened libmpv and its QML modules and ran until stopped"
  elapsed "package"
}

case $command_name in
  test)
    set_up
    build
    run_suite "$@"
    ;;
  package)
    set_up
    build
    package
    ;;
  run)
    [[ $# -gt 0 ]] || die "run needs a command"
    set_up
    in_root "$root" bash -c 'cd /src && exec "$@"' run "$@"
    ;;
  *) die "unknown command $command_name (test, package, run)" ;;
esac

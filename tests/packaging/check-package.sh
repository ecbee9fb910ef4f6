#!/usr/bin/env bash
# What `cmake --install` and the .deb put on a machine: the program, its
# desktop entry, its icons and its metainfo, nothing else; and the packages the .deb
# declares, including those no library scan can find (libmpv is opened at run
# time, the QML modules are loaded by the QML engine).
# Usage: check-package.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected_files=(
  ./usr/bin/tavro-fm
  ./usr/share/applications/tavro-fm.desktop
  ./usr/share/icons/hicolor/scalable/apps/tavro-fm.svg
  ./usr/share/metainfo/fm.tavro.player.metainfo.xml
)
for size in 16 24 32 48 64 128 256; do
  expected_files+=("./usr/share/icons/hicolor/${size}x${size}/apps/tavro-fm.png")
done
expected=$(printf '%s\n' "${expected_files[@]}" | sort)

# cmake --install
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
installed=$(cd "$work/root" && find . ! -type d | sort)
[[ $installed == "$expected" ]] || fail "cmake --install put: $(echo $installed)"
desktop-file-validate "$work/root/usr/share/applications/tavro-fm.desktop" ||
  fail "the installed desktop entry does not validate"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/fm.tavro.player.metainfo.xml" ||
  fail "the installed metainfo does not validate"

# cpack
cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; exit 1; }
deb=$(ls "$work"/deb/tavro-fm_*_amd64.deb)

packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[[ $packaged == "$expected" ]] || fail "the .deb holds: $(echo $packaged)"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Those no scan finds carry the least version the program needs: an older
# libmpv or QML module installs and then fails at start.
for package in libmpv2 qml6-module-qtquick qml6-module-qtquick-window \
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts \
  qml6-module-qtqml-workerscript; do
  # Exact names: qml6-module-qtquick must not pass for qml6-module-qtquick-window.
  grep -Eq "(^|, )$package \(>= [0-9]" <<<"$depends" || fail "Depends lacks $package with a least version"
done
# Debian 13 names some libraries with a t64 suffix (64-bit time).
for package in libqt6core6 libqt6gui6 libqt6qml6 libqt6dbus6 libc6; do
  grep -Eq "(^|, )$package(t64)?( \(|,|$)" <<<"$depends" || fail "Depends lacks $package"
done
[[ $(dpkg-deb -f "$deb" Package) == tavro-fm ]] || fail "the package is not named tavro-fm"

# The binary looks for nothing of its own beside it.
dpkg-deb -x "$deb" "$work/x"
if readelf -d "$work/x/usr/bin/tavro-fm" | grep -Eq 'RPATH|RUNPATH'; then
  fail "the packaged program carries a library search path"
fi

[[ $failures -eq 0 ]] || exit 1
echo "package checks passed"

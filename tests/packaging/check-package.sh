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
  ./usr/share/doc/tavro-fm/changelog.gz
  ./usr/share/doc/tavro-fm/copyright
  ./usr/share/icons/hicolor/scalable/apps/tavro-fm.svg
  ./usr/share/man/man1/tavro-fm.1.gz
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
# A Wayland session without Xwayland needs Qt's Wayland platform.
grep -Eq "(^|, )qt6-wayland( \(|,|$)" <<<"$depends" || fail "Depends lacks qt6-wayland"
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

# The licence of every face the binary carries travels with it.
fonts=$(sed -n 's/^TAVRO_FONT_DIR:PATH=//p' "$build/CMakeCache.txt")
copyright="$work/x/usr/share/doc/tavro-fm/copyright"
for font in "$fonts"/*.ttf; do
  face=$(basename "$font")
  # Each Files stanza names its faces by glob.
  found=0
  while read -r pattern; do
    # shellcheck disable=SC2053
    [[ $face == $pattern ]] && found=1
  done < <(sed -n 's/^Files: //p' "$copyright" | tr ' ' '\n' | grep -v '^\*$')
  [[ $found -eq 1 ]] || fail "the copyright file does not name the licence of $face"
done
grep -q '^License: OFL-1.1$' "$copyright" || fail "the copyright file lacks the OFL's text"

maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer == "$(sed -n 's/^TAVRO_PACKAGE_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")" ]] ||
  fail "the package's maintainer $maintainer is not the one configured"

# What Debian's checker says: no error, and no warning but those listed
# with their reasons.
accepted_warnings=(
)
if command -v lintian >/dev/null 2>&1; then
  lintian --no-tag-display-limit "$deb" >"$work/lintian.txt" 2>&1 || true
  cat "$work/lintian.txt"
  while read -r kind _ tag _; do
    case $kind in
      E:) fail "lintian error: $tag" ;;
      W:) [[ " ${accepted_warnings[*]} " == *" $tag "* ]] || fail "lintian warning: $tag" ;;
    esac
  done <"$work/lintian.txt"
else
  fail "lintian is missing (scripts/setup.sh installs it)"
fi

[[ $failures -eq 0 ]] || exit 1
echo "package checks passed"

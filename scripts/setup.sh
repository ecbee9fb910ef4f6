#!/usr/bin/env bash
# Brings a Debian 12 or 13 machine to the point where TAVRO FM builds, tests and runs
# against its demo station: system packages, the bundled fonts, the demo
# certificates and songs, and the integration tests' songs. Everything it
# makes goes under var/; a second run finds it all in place and takes seconds.
# Usage: scripts/setup.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
t0=$SECONDS
step() { echo "tavro: $*"; }
die() { echo "tavro: $*" >&2; exit 1; }

# --- system packages -------------------------------------------------------
packages=(
  cmake ninja-build g++ pkg-config git
  qt6-base-dev qt6-declarative-dev libmpv-dev libmpv2 libgl-dev libxcb1-dev
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qttest qml6-module-qtqml qml6-module-qtqml-models qt6-declarative-dev-tools
  qt6-wayland weston
  xvfb xauth nginx openssl ffmpeg curl ca-certificates fonts-dejavu-core fonts-symbola
  dbus-daemon at-spi2-core python3-pyatspi playerctl desktop-file-utils appstream dpkg-dev file lintian
  pulseaudio pulseaudio-utils locales libc-l10n
  clang libclang-rt-dev
  nodejs npm
)

step "checking system packages"
command -v dpkg-query >/dev/null 2>&1 || die "this set-up needs Debian 12 or 13 (dpkg/apt not found)"
status=$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  # A Node.js build from outside Debian carries its own npm and conflicts with
  # Debian's npm package: a working npm command is all that is needed.
  [[ $p == npm ]] && command -v npm >/dev/null 2>&1 && continue
  grep -qx "$p ii *" <<<"$status" || missing+=("$p")
done

if [[ ${#missing[@]} -gt 0 ]]; then
  step "installing ${#missing[@]} missing packages: ${missing[*]}"
  sudo=()
  if [[ $EUID -ne 0 ]]; then
    command -v sudo >/dev/null 2>&1 ||
      die "packages missing and not root: install them as root: apt-get install ${missing[*]}"
    step "not root: using sudo for apt-get"
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  # Wait for another apt/dpkg (another set-up, unattended upgrades) rather than fail.
  apt_opts=(-o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
  "${sudo[@]}" apt-get "${apt_opts[@]}" update -q ||
    die "apt-get update failed: check the network and /etc/apt/sources.list, then run scripts/setup.sh again"
  "${sudo[@]}" apt-get "${apt_opts[@]}" install -y -q --no-install-recommends "${missing[@]}" ||
    die "apt-get install failed for: ${missing[*]} (see the messages above), then run scripts/setup.sh again"
fi

# --- a translated desktop ------------------------------------------------------
# The tests play through a German desktop too, where the C library's error
# texts are translated: nothing the player decides may depend on them.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  step "generating the de_DE.UTF-8 locale for the tests"
  if [[ $EUID -eq 0 ]]; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 || die "could not generate the de_DE.UTF-8 locale"
  else
    sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || die "could not generate the de_DE.UTF-8 locale"
  fi
fi

# --- fonts -------------------------------------------------------------------
# The interface's fonts come from npm packages of Google Fonts TTFs (SIL OFL),
# copied flat into var/fonts with their licences. The manifest records the
# package versions, so changing a version below fetches again.
font_packages=(@expo-google-fonts/vt323@0.4.1 @expo-google-fonts/space-grotesk@0.4.1 @expo-google-fonts/syne@0.4.2)
fonts=var/fonts
manifest=$fonts/.manifest
fonts_complete() {
  [[ -s $manifest ]] || return 1
  [[ $(head -n 1 "$manifest") == "${font_packages[*]}" ]] || return 1
  local f n=0
  while IFS= read -r f; do
    [[ -s $fonts/$f ]] || return 1
    [[ $f == *.ttf ]] && n=$((n + 1))
  done < <(tail -n +2 "$manifest")
  [[ $n -gt 0 ]]
}

step "checking fonts in $fonts"
if ! fonts_complete; then
  command -v npm >/dev/null 2>&1 || die "npm is missing: install Debian's npm package (apt-get install npm)"
  step "fetching fonts with npm: ${font_packages[*]}"
  mkdir -p var/npm
  npm install --prefix var/npm --no-audit --no-fund --loglevel=error "${font_packages[@]}" ||
    die "npm install of the fonts failed: check access to the npm registry (npm config get registry), then run scripts/setup.sh again"
  rm -rf "$fonts"
  mkdir -p "$fonts"
  list=()
  for spec in "${font_packages[@]}"; do
    name=${spec%@*}
    dir=var/npm/node_modules/$name
    short=${name#@expo-google-fonts/}
    [[ -d $dir ]] || die "npm did not install $name into var/npm"
    while IFS= read -r -d '' ttf; do
      cp -f "$ttf" "$fonts/"
      list+=("$(basename "$ttf")")
    done < <(find "$dir" -name '*.ttf' -type f -print0)
    for lic in "$dir"/LICENSE*; do
      [[ -f $lic ]] || continue
      cp -f "$lic" "$fonts/$short-$(basename "$lic")"
      list+=("$short-$(basename "$lic")")
    done
  done
  ttf_count=$(printf '%s\n' "${list[@]}" | grep -c '\.ttf$' || true)
  [[ $ttf_count -gt 0 ]] || die "no .ttf files found in the font packages under var/npm"
  { echo "${font_packages[*]}"; printf '%s\n' "${list[@]}" | LC_ALL=C sort; } >"$manifest"
fi
# The glyph buttons' symbols (play, pause, arrows, hearts, the navigation
# glyphs) all live in one face, Symbola, from Debian ("free for any use").
symbola=/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf
[[ -s $symbola ]] || die "$symbola is missing: install Debian's fonts-symbola package"
cmp -s "$symbola" "$fonts/Symbola_400Regular.ttf" || cp -f "$symbola" "$fonts/Symbola_400Regular.ttf"
cp -f /usr/share/doc/fonts-symbola/copyright "$fonts/symbola-LICENSE"
step "fonts: $(tail -n +2 "$manifest" | grep '\.ttf$' | tr '\n' ' ')"

# --- demo station and test songs ----------------------------------------------
deploy/demo/make-tls.sh var/demo/tls
deploy/demo/make-songs.sh deploy/demo/songs.txt var/demo/songs
deploy/demo/make-test-songs.sh var/test/songs

step "set-up done in $((SECONDS - t0)) s"

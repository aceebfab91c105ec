#!/bin/sh
# Installs the Debian packages the build needs, when it may: `setup.sh run`
# only what the programs and their data need, `setup.sh package` that and the
# tools of the Debian package, `setup.sh` (or `setup.sh test`) also
# everything the tests, the benchmarks and the package's checks need, and
# `setup.sh bench` the peers the benchmarks measure against as well.
set -eu
packages="cmake ninja-build g++ pkg-config make libyaml-cpp-dev libasound2-dev libncurses-dev console-setup-linux
 zlib1g-dev libsixel-dev libpng-dev"
if [ "${1:-test}" = package ]; then
  packages="$packages dpkg-dev file"
elif [ "${1:-test}" != run ]; then
  packages="$packages clang libclang-rt-dev libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux
 dpkg-dev file lintian groff-base man-db locales xvfb xterm xfonts-base x11-utils xdotool imagemagick screen"
fi
if [ "${1:-}" = bench ]; then
  packages="$packages dialog mc"
fi
# Printing (the print helper zordruck; CUPS, poppler for the tests): without
# their recommendations, which would bring drivers, filters and daemons.
lean="libcairo2-dev libpango1.0-dev libcups2-dev fonts-dejavu-core"
if [ "${1:-test}" != run ]; then
  lean="$lean cups-daemon cups-client poppler-utils"
fi
not_installed() {
  out=""
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      out="$out $p"
    fi
  done
  echo "$out"
}
missing=$(not_installed $packages)
missing_lean=$(not_installed $lean)
[ -z "$missing$missing_lean" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo="sudo"
else
  echo "Bitte zuerst die fehlenden Pakete installieren:" >&2
  [ -n "$missing" ] && echo "  sudo apt-get install$missing" >&2
  [ -n "$missing_lean" ] && echo "  sudo apt-get install --no-install-recommends$missing_lean" >&2
  exit 1
fi
$sudo apt-get update -qq
[ -z "$missing" ] || $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
[ -z "$missing_lean" ] || $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing_lean

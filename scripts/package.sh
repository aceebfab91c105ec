#!/bin/sh
# Builds the Debian package from a Release build of the programs alone (no
# tests, no test libraries): `package.sh [build directory]`, by default
# build-package/ beside this folder. Prints the path of the .deb. Whoever
# publishes the package names the maintainer with ZOR_PACKAGE_CONTACT
# (make package ZOR_PACKAGE_CONTACT="Name <address>"); it is kept for later
# builds in the same directory.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build-package}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ -n "${ZOR_PACKAGE_CONTACT:-}" ]; then
  cmake -S "$source_dir" --preset package -B "$build_dir" -DZOR_PACKAGE_CONTACT="$ZOR_PACKAGE_CONTACT" >/dev/null
else
  cmake -S "$source_dir" --preset package -B "$build_dir" >/dev/null
fi
cmake --build "$build_dir" -j "$jobs" >/dev/null
cd "$build_dir"
rm -f ./*.deb
cpack -G DEB >/dev/null
ls "$build_dir"/*.deb

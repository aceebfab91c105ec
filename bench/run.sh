#!/bin/sh
# Runs every benchmark built in the given build directory and prints its figures.
# A benchmark is an executable named bench_* anywhere under <build>/bench; a
# script named bench_*.sh beside its sources is run with the build directory.
set -eu
build="${1:-build-bench}"
root="$(cd "$(dirname "$0")/.." && pwd)"
status=0
for exe in $(find "$build/bench" -type f -name 'bench_*' -perm -u+x 2>/dev/null | sort); do
  echo "== $(basename "$exe")"
  "$exe" || status=1
done
for script in $(find "$root/bench" -type f -name 'bench_*.sh' | sort); do
  echo "== $(basename "$script")"
  sh "$script" "$build" || status=1
done
exit $status

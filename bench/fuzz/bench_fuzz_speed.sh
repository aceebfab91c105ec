#!/bin/sh
# The speed of every fuzz target: each runs a few seconds on one worker from a
# copy of its seeds, in the build of the `fuzz` preset (built here when it is
# not there), and its runs per second are printed beside the aim of 1 000.
# The figures are shown, never checked.
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
fuzz_build="$root/build-fuzz"
seconds="${ZOR_FUZZ_BENCH_SECONDS:-4}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz speed: no clang++ here, nothing measured"
  exit 0
fi
cmake --preset fuzz -S "$root" >/dev/null
cmake --build "$fuzz_build" --target fuzz_all -j "${JOBS:-4}" >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '%-36s %10s\n' "target" "runs/s"
for source in $(find "$root/fuzz" -maxdepth 1 -type f -name 'fuzz_*.cpp' | sort); do
  name="$(basename "$source" .cpp)"
  exe="$fuzz_build/fuzz/$name"
  corpus="$work/$name"
  mkdir -p "$corpus"
  [ -d "$root/fuzz/corpus/$name" ] && cp -R "$root/fuzz/corpus/$name/." "$corpus/"
  log="$work/$name.log"
  "$exe" -max_total_time="$seconds" -artifact_prefix="$work/" "$corpus" >"$log" 2>&1 || true
  took="$(sed -n 's/.*DONE.*exec\/s: \([0-9]*\).*/\1/p' "$log" | tail -n 1)"
  if [ -z "$took" ]; then
    took="$(sed -n 's/.*exec\/s: \([0-9]*\).*/\1/p' "$log" | tail -n 1)"
  fi
  note=""
  if grep -q 'ERROR: libFuzzer\|==ERROR\|SUMMARY: ' "$log"; then note="  (stopped: see a run of its own)"; fi
  if [ -n "$took" ] && [ "$took" -lt 1000 ]; then note="$note  below 1 000"; fi
  printf '%-36s %10s%s\n' "$name" "${took:-?}" "$note"
done

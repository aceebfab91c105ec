#!/bin/sh
# A terminal that cannot show the screen: analyse against dialog and mc.
exec python3 "$(dirname "$0")/bench_small_terminal.py" "${1:-build}"

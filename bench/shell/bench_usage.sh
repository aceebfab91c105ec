#!/bin/sh
# The usage page on a bare pseudo terminal that answers nothing, against /bin/true there.
exec python3 "$(dirname "$0")/bench_usage.py" "${1:-build}"

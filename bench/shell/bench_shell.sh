#!/bin/sh
# Start-up of analyse against dialog on the same pseudo terminal.
exec python3 "$(dirname "$0")/bench_shell.py" "${1:-build}"

#!/bin/sh
# Key to screen through the menus: Esc in a pull-down and in the help viewer, Enter on a command.
exec python3 "$(dirname "$0")/bench_keys.py" "${1:-build}"

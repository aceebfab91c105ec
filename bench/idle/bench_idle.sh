#!/bin/sh
# Wake-ups while idle: analyse, katalog and wahl against dialog and mc, side by side under tmux.
exec python3 "$(dirname "$0")/bench_idle.py" "${1:-build}"

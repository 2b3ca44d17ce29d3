#!/usr/bin/env bash
# Runs one test on an X display of its own (Xvfb picks a free number itself), so web
# tests run side by side without taking each other's focus, windows or close requests.
#   own_display.sh TEST_PROGRAM [ARGUMENTS...]
set -uo pipefail
screen=${LORIX_TEST_SCREEN:-1920x1080x24}
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 1 600); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$dir/log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$dir/display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
DISPLAY=":$(head -n1 "$dir/display")" "$@"

#!/usr/bin/env bash
# Runs a command in an X server of its own, on a display number the server
# itself picks as free, so that end-to-end cases can run side by side.
#   own-x-server.sh [-dpi N] WIDTHxHEIGHT COMMAND [ARG...]
set -euo pipefail
server_args=()
if [[ $1 == -dpi ]]; then
  server_args=(-dpi "$2")
  shift 2
fi
size=$1
shift
dir=$(mktemp -d)
mkfifo "$dir/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" "${server_args[@]}" 3>"$dir/display" 2>"$dir/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
if ! read -r number <"$dir/display"; then
  cat "$dir/server.log" >&2
  echo "own-x-server.sh: the X server did not start" >&2
  exit 1
fi
DISPLAY=":$number" "$@"

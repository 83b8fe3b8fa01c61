#!/usr/bin/env bash
# Runs a command in an X server of its own, on a display number the server
# itself picks as free, so that end-to-end cases can run side by side; with
# -wm, under a window manager (openbox) that frames the windows and gives
# each new box the focus, as on an owner's desktop.
#   own-x-server.sh [-dpi N] [-wm] WIDTHxHEIGHT COMMAND [ARG...]
set -euo pipefail
server_args=()
window_manager=false
while [[ $1 == -* ]]; do
  case $1 in
    -dpi) server_args=(-dpi "$2"); shift 2 ;;
    -wm) window_manager=true; shift ;;
    *) echo "own-x-server.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
size=$1
shift
dir=$(mktemp -d)
mkfifo "$dir/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" "${server_args[@]}" 3>"$dir/display" 2>"$dir/server.log" &
server=$!
manager=
trap 'kill $manager "$server" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$dir"' EXIT
if ! read -r number <"$dir/display"; then
  cat "$dir/server.log" >&2
  echo "own-x-server.sh: the X server did not start" >&2
  exit 1
fi
export DISPLAY=":$number"
if $window_manager; then
  openbox --sm-disable 2>"$dir/manager.log" &
  manager=$!
  # A window mapped while the manager is still starting can be left
  # unmapped for good (its request taken and never answered), though the
  # manager has named itself on the root already. So a window of the
  # script's own is mapped first, again until the manager frames it.
  framed=false
  for _ in $(seq 20); do
    xlogo -name tavrel-manager-probe -geometry 16x16+0+0 &
    probe=$!
    for _ in $(seq 40); do
      if xprop -name tavrel-manager-probe _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
        framed=true
        break
      fi
      sleep 0.05
    done
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    $framed && break
    if ! kill -0 "$manager" 2>/dev/null; then break; fi
  done
  if ! $framed; then
    cat "$dir/manager.log" >&2
    echo "own-x-server.sh: the window manager did not start managing windows" >&2
    exit 1
  fi
fi
"$@"

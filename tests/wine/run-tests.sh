#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, in a private prefix and a private
# X server: the cross-built unit tests, the .exe started from cmd's console,
# then the .exe end to end.
#   run-tests.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
windows_build=$(realpath "$1")
linux_build=$(realpath "$2")
export WINEPREFIX="$windows_build/wineprefix"
export TAVREL_WINE_PORTS="$windows_build/wine-ports"
export TAVREL_WINDOWS_PROGRAM="$windows_build/tavrel.exe"
export TAVREL_WINDOW_TEXTS="$windows_build/tests/window_texts.exe"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HERE="$here" WINDOWS_BUILD="$windows_build" LINUX_BUILD="$linux_build"

# The prefix is prepared inside the X server, so that Wine's desktop takes
# that screen's size.
xvfb-run --auto-servernum --server-args="-noreset -screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  trap "wineserver -k 2>/dev/null || true" EXIT
  "$HERE/prepare-prefix.sh" "$WINEPREFIX" "$TAVREL_WINE_PORTS"
  ctest --test-dir "$WINDOWS_BUILD" --output-on-failure
  "$HERE/console-test.sh" "$TAVREL_WINDOWS_PROGRAM"
  "$LINUX_BUILD/tests/wine_e2e_tests"
'

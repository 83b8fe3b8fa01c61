#!/usr/bin/env bash
# Prints every benchmark's figures: the erase schedule's pauses at the far end
# of a pseudo-terminal, for the window's run and the terminal's side by side
# (Linux build, then the Windows build under Wine), the
# main window's repaint during a run, and start-up. Fails nothing on figures.
#   bench/run.sh [runs]     (after scripts/test.sh has built build/linux and build/windows)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
linux=build/linux windows=build/windows
cmake --build "$linux" --target schedule_bench repaint_bench startup_bench tavrel >/dev/null
cmake --build "$windows" --target schedule_probe tavrel >/dev/null

echo "== Erase schedule, Linux build: the window's run and the terminal's (tavrel --erase)"
"$linux/bench/schedule_bench" "$linux/tavrel" "$runs"

echo "== Erase schedule, Windows build under Wine: the window's run and the terminal's"
export WINEPREFIX="$PWD/$windows/wineprefix" TAVREL_WINE_PORTS="$PWD/$windows/wine-ports"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tests/wine/prepare-prefix.sh "$WINEPREFIX" "$TAVREL_WINE_PORTS"
trap 'wineserver -k 2>/dev/null || true' EXIT
"$linux/bench/schedule_bench" --wine "$windows/bench/schedule_probe.exe" "$windows/tavrel.exe" "$runs"

echo "== Main window repaint after being uncovered during a run (Linux build, Xvfb)"
xvfb-run --auto-servernum --server-args="-noreset -screen 0 1280x1024x24" "$linux/bench/repaint_bench" "$linux/tavrel" 2

echo "== Start-up (Linux build, Xvfb)"
bench/startup_bench.sh 5

#!/usr/bin/env bash
# Starts the program several times in a private X server and prints the time
# to its window mapped and painted, and its peak memory.
#   bench/startup_bench.sh [runs]     (after scripts/test.sh has built build/linux)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/linux
cmake --build "$build" --target tavrel startup_bench >/dev/null
export TAVREL_COM1=/nonexistent TAVREL_COM2=/nonexistent TAVREL_COM3=/nonexistent
xvfb-run --auto-servernum --server-args="-noreset -screen 0 1280x1024x24" \
  "$build/bench/startup_bench" "$build/tavrel" "${1:-10}"

#!/usr/bin/env bash
# Builds the program and starts it (needs a desktop session).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTAVREL_BUILD_TESTS=OFF -DTAVREL_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target tavrel catalogues
exec build/release/tavrel "$@"

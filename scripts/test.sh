#!/usr/bin/env bash
# Builds everything and runs every test: unit, pseudo-terminal and end-to-end
# tests on Linux, the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows build under Wine, and the packages
# (.deb, Windows zip and installer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

echo "== Linux build and tests"
cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_WERROR=ON >/dev/null
cmake --build build/linux -j"$jobs"
ctest --test-dir build/linux --output-on-failure -j"$jobs"

echo "== README screenshots: the script still takes them (the pixels are not compared)"
screenshots=$(mktemp -d)
docs/screenshots/take.sh build/linux/tavrel "$screenshots"
for picture in main-window progress-box error-box; do
  [[ $(file --brief --mime-type "$screenshots/$picture.png") == image/png ]] || { echo "FAIL: no $picture.png"; exit 1; }
done
rm -rf "$screenshots"

echo "== Debian package, from a Release build"
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DTAVREL_BUILD_TESTS=OFF -DTAVREL_BUILD_BENCH=OFF \
      -DTAVREL_WERROR=ON >/dev/null
cmake --build build/package -j"$jobs"
tests/package/check-deb.sh build/package

echo "== Windows build, tested under Wine"
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
      -DTAVREL_WERROR=ON >/dev/null
cmake --build build/windows -j"$jobs"
tests/wine/run-tests.sh build/windows build/linux
tests/package/check-zip.sh build/windows
tests/package/check-installer.sh build/windows

echo "== Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON -DTAVREL_WERROR=ON \
      -DTAVREL_BUILD_BENCH=OFF >/dev/null
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs" -E window_e2e

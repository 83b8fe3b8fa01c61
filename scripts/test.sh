#!/usr/bin/env bash
# Builds everything and runs every test: unit, pseudo-terminal and end-to-end
# tests on Linux, the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows build under Wine, and the packages
# (.deb, Windows zip and installer).
#
# No test may reach a real serial port (the on-board one is often the
# machine's console): where it can (as root, with unshare), the whole run
# takes place in a private mount namespace in which every serial device node
# of the machine is covered by /dev/null.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z ${TAVREL_SERIAL_PORTS_COVERED:-} ]]; then
  if [[ $(id -u) == 0 ]] && unshare -m --propagation private true 2>/dev/null; then
    export TAVREL_SERIAL_PORTS_COVERED=1
    exec unshare -m --propagation private bash -c '
      for node in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/ttyAMA*; do
        [[ -e $node ]] && mount --bind /dev/null "$node"
      done
      exec "$0" "$@"' "$0" "$@"
  fi
  echo "NOTE: this machine's serial ports are not covered (that needs root and unshare);" \
       "the tests point every port at pseudo-terminals or missing paths only." >&2
fi
for n in 1 2 3; do
  variable=TAVREL_COM$n
  if [[ -n ${!variable+set} && -z ${!variable} ]]; then
    echo "FAIL: $variable is set but empty, which means the first port found; unset it" >&2
    exit 1
  fi
done
scripts/install-deps.sh test
jobs=$(nproc)
# End-to-end cases mostly wait on the schedule's pauses: more of them at once.
e2e_jobs=$((jobs * 3))

echo "== Linux build and tests"
cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_WERROR=ON >/dev/null
cmake --build build/linux -j"$jobs"
ctest --test-dir build/linux --output-on-failure -j"$jobs" -LE e2e
ctest --test-dir build/linux --output-on-failure -j"$e2e_jobs" -L e2e

echo "== README screenshots: the script still takes them (the pixels are not compared)"
screenshots=$(mktemp -d)
docs/screenshots/take.sh build/linux/tavrel "$screenshots"
for picture in main-window progress-box error-box port-menu; do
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
ctest --test-dir build/sanitize --output-on-failure -j"$jobs" -LE e2e

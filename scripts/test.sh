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

mkdir -p build
# A failure ends the run: the builds and checks still going on beside it end too.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
started=$SECONDS
elapsed() { echo "   ($(( SECONDS - started )) s so far)"; }

# build_in_background NAME CMAKE_ARGS...: configures and builds build/NAME in
# the background, its output kept in build/NAME.log; its job id in $!.
build_in_background() {
  local name=$1
  shift
  (cmake -S . -B "build/$name" "$@" >/dev/null && cmake --build "build/$name" -j"$jobs") >"build/$name.log" 2>&1 &
}

# wait_for_build NAME JOB: the build's end, its output shown when it failed.
wait_for_build() {
  if ! wait "$2"; then
    cat "build/$1.log"
    echo "FAIL: the $1 build"
    exit 1
  fi
  grep -E "warning:|error:" "build/$1.log" || true
}

echo "== Linux build (Release: the Debian package is made from it)"
cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=Release -DTAVREL_WERROR=ON >/dev/null
cmake --build build/linux -j"$jobs"
elapsed

# The Linux tests mostly wait on the schedule's pauses: the Windows build,
# which needs nothing of them, is made meanwhile, and the README's screenshots
# and the Debian package are checked meanwhile.
build_in_background windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
                            -DTAVREL_WERROR=ON
windows_build=$!
(screenshots=$(mktemp -d)
 docs/screenshots/take.sh build/linux/tavrel "$screenshots"
 for picture in main-window progress-box error-box port-menu; do
   [[ $(file --brief --mime-type "$screenshots/$picture.png") == image/png ]] || { echo "FAIL: no $picture.png"; exit 1; }
 done
 rm -rf "$screenshots"
 tests/package/check-deb.sh build/linux) >build/linux-packages.log 2>&1 &
linux_packages=$!

echo "== Linux tests: unit, on pseudo-terminals and end to end, side by side"
ctest --test-dir build/linux --output-on-failure -j"$e2e_jobs"
elapsed

echo "== README screenshots (still taken; the pixels are not compared) and the Debian package (checked meanwhile)"
if ! wait "$linux_packages"; then cat build/linux-packages.log; echo "FAIL: the screenshots or the Debian package"; exit 1; fi
cat build/linux-packages.log

echo "== Windows build (made meanwhile), tested under Wine"
wait_for_build windows "$windows_build"
elapsed
# Meanwhile, each with its own prefix or build: the sanitized build and its
# tests (line tables are enough for the sanitizers' reports), and the Windows
# packages' checks.
(cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTAVREL_SANITIZE=ON \
       -DTAVREL_WERROR=ON -DTAVREL_BUILD_BENCH=OFF -DTAVREL_BUILD_E2E=OFF >/dev/null &&
 cmake --build build/sanitize -j"$jobs" &&
 ctest --test-dir build/sanitize --output-on-failure -j"$((jobs * 2))") >build/sanitize.log 2>&1 &
sanitized=$!
(tests/package/check-zip.sh build/windows && tests/package/check-installer.sh build/windows) \
  >build/windows-packages.log 2>&1 &
packages=$!
tests/wine/run-tests.sh build/windows build/linux
elapsed

echo "== Windows packages (checked meanwhile)"
if ! wait "$packages"; then cat build/windows-packages.log; echo "FAIL: the Windows packages"; exit 1; fi
cat build/windows-packages.log

echo "== Unit and pseudo-terminal tests under AddressSanitizer and UndefinedBehaviorSanitizer (run meanwhile)"
if ! wait "$sanitized"; then cat build/sanitize.log; echo "FAIL: the sanitized build or its tests"; exit 1; fi
grep -E "warning:|error:|tests passed|tests failed" build/sanitize.log || true
elapsed

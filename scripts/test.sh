#!/usr/bin/env bash
# Builds everything and runs every test: the Linux program as it ships, end
# to end and packaged (.deb); the unit and pseudo-terminal tests under
# AddressSanitizer and UndefinedBehaviorSanitizer; the Windows build's own
# tests and the Windows program end to end under Wine, and its zip and
# installer. Where Wine cannot run Windows programs (a machine other than
# x86-64, an arm64 board say), the Windows side is skipped and the run says so.
#
# No test may reach a real serial port (the on-board one is often the
# machine's console): where it can (as root, with unshare), the whole run
# takes place in a private mount namespace in which every serial device node
# of the machine is covered by /dev/null.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z ${TAVREL_SERIAL_PORTS_COVERED:-} ]]; then
  why="that needs root and unshare"
  if [[ $(id -u) == 0 ]]; then
    if refusal=$(unshare -m --propagation private true 2>&1); then
      export TAVREL_SERIAL_PORTS_COVERED=1
      exec unshare -m --propagation private bash -c '
        for node in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/ttyAMA*; do
          [[ -e $node ]] && mount --bind /dev/null "$node"
        done
        exec "$0" "$@"' "$0" "$@"
    fi
    # In a chroot whose root is no mount point of its own, unshare cannot make
    # the mounts private ("cannot change root filesystem propagation").
    why="unshare failed: ${refusal:-with no reason}; in a chroot, bind its root onto itself first"
  fi
  echo "NOTE: this machine's serial ports are not covered ($why);" \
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
# The Windows side needs Wine to run Windows programs, which it does only on
# an x86-64 machine, and the mingw-w64 cross compiler.
windows_skipped=
if [[ $(uname -m) != x86_64 ]]; then
  windows_skipped="this machine is $(uname -m), and Wine runs Windows programs only on x86-64"
elif ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
  windows_skipped="the mingw-w64 cross compiler or Wine is missing (scripts/install-deps.sh test installs them)"
fi
skipped_line="SKIPPED: the Windows build, its tests and the Windows program end to end under Wine, and its zip and installer: $windows_skipped"
[[ -z $windows_skipped ]] || echo "$skipped_line"
jobs=$(nproc)
# End-to-end cases mostly wait on the schedule's pauses: more of them at once.
e2e_jobs=$((jobs * 3))

mkdir -p build
# A failure ends the run: the builds and checks still going on beside it end
# too, each job with everything it started (job control gives each job a
# process group of its own).
set -m
trap 'for job in $(jobs -p); do kill -- "-$job" 2>/dev/null || true; done' EXIT
started=$SECONDS
elapsed() { echo "   ($(( SECONDS - started )) s so far)"; }

# configure NAME CMAKE_ARGS...: build/NAME configured, with Ninja (which
# schedules the whole tree at once and starts no make or cmake for every
# file) unless the tree was first made with another generator.
configure() {
  local name=$1 generator=(-G Ninja)
  shift
  [[ -f build/$name/CMakeCache.txt ]] && generator=()
  cmake -S . -B "build/$name" "${generator[@]}" "$@" >/dev/null
}

# finished JOB LOG WHAT: the background job's end; its log shown and the run
# failed when it failed.
finished() {
  if ! wait "$1"; then
    cat "$2"
    echo "FAIL: $3"
    exit 1
  fi
}

# The Windows side, from the start beside the Linux side: its build, with a
# Wine prefix made meanwhile; then its own tests and the end-to-end cases
# under Wine, beside the zip's and the installer's checks. The end-to-end
# cases are driven from the Linux tree: they wait for its build.
windows_side() {
  configure windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release -DTAVREL_WERROR=ON
  tests/e2e/own-x-server.sh 1280x1024 tests/wine/prepare-prefix.sh --stopped build/windows/wineprefix build/windows/wine-ports &
  local prefix=$!
  cmake --build build/windows -j"$jobs"
  echo "-- built"; elapsed
  wait "$prefix"
  echo "-- Wine prefix made"; elapsed
  until [[ -e build/linux.built ]]; do sleep 1; done
  ctest --test-dir build/windows -L package --output-on-failure -j"$jobs" >build/windows-packages.log 2>&1 &
  local packages=$!
  tests/wine/run-tests.sh build/windows build/linux
  echo "-- the cases under Wine done"; elapsed
  if ! wait "$packages"; then
    cat build/windows-packages.log
    echo "FAIL: the Windows packages"
    return 1
  fi
  cat build/windows-packages.log
}
rm -f build/linux.built
windows=
if [[ -z $windows_skipped ]]; then
  windows_side >build/windows.log 2>&1 &
  windows=$!
fi

echo "== Linux build (Release: the Debian package is made from it)${windows:+, the Windows build beside it}"
# The program as it ships, checked end to end and packaged; the libraries'
# unit and pseudo-terminal tests run in the sanitized build below.
configure linux -DCMAKE_BUILD_TYPE=Release -DTAVREL_WERROR=ON -DTAVREL_BUILD_UNIT_TESTS=OFF
cmake --build build/linux -j"$jobs"
touch build/linux.built
elapsed

# Beside the Linux tests, which mostly wait on the schedule's pauses: the
# unit and pseudo-terminal tests under the sanitizers (line tables are enough
# for their reports), from a build of their own made at a lower priority, so
# that the end-to-end cases, which wait on windows and on the schedule's
# pauses, are never kept from their turn. Its tests on pseudo-terminals
# mostly wait out the real pauses: many at once.
(configure sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTAVREL_SANITIZE=ON \
           -DTAVREL_WERROR=ON -DTAVREL_BUILD_BENCH=OFF -DTAVREL_BUILD_E2E=OFF &&
 nice -n 10 cmake --build build/sanitize -j"$jobs" &&
 echo "-- built" && elapsed &&
 ctest --test-dir build/sanitize --output-on-failure -j"$((jobs * 4))") >build/sanitize.log 2>&1 &
sanitized=$!

# Beside them too, on an amd64 machine: the arm64 build (a Raspberry Pi's),
# its unit, pseudo-terminal and terminal tests under user-mode emulation and
# its .deb, at the sanitized build's low priority. A test that hangs under
# the emulator fails at its time limit instead of holding the run.
arm64=
if [[ $(dpkg --print-architecture) == amd64 ]]; then
  (configure arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
             -DTAVREL_WERROR=ON -DTAVREL_BUILD_BENCH=OFF -DTAVREL_BUILD_E2E=OFF &&
   nice -n 10 cmake --build build/arm64 -j"$jobs" &&
   echo "-- built" && elapsed &&
   ctest --test-dir build/arm64 --output-on-failure --timeout 120 -j"$((jobs * 4))") >build/arm64.log 2>&1 &
  arm64=$!
fi

echo "== Linux tests: unit, on pseudo-terminals, end to end and the Debian package, side by side"
ctest --test-dir build/linux --output-on-failure -j"$e2e_jobs"
elapsed

echo "== Windows build, its tests under Wine and its packages (beside the Linux side)"
if [[ -n $windows_skipped ]]; then
  echo "$skipped_line"
else
  finished "$windows" build/windows.log "the Windows side"
  grep -E "warning:|error:|tests passed|tests failed|^\[  (PASSED|FAILED)|tests? from .* ran|checks passed|^--|so far" build/windows.log || true
  elapsed
fi

echo "== Unit and pseudo-terminal tests under AddressSanitizer and UndefinedBehaviorSanitizer (beside the rest)"
finished "$sanitized" build/sanitize.log "the sanitized build or its tests"
grep -E "warning:|error:|tests passed|tests failed|^--|so far" build/sanitize.log || true
elapsed

if [[ -n $arm64 ]]; then
  echo "== The arm64 build: its tests under emulation and its .deb (beside the rest)"
  finished "$arm64" build/arm64.log "the arm64 build or its tests"
  grep -E "warning:|error:|tests passed|tests failed|^--|so far" build/arm64.log || true
  elapsed
fi

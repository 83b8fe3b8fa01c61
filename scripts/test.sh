#!/usr/bin/env bash
# Builds everything and runs every test: the Linux program as it ships, end
# to end and packaged (.deb); the unit and pseudo-terminal tests under
# AddressSanitizer and UndefinedBehaviorSanitizer; the Windows build's own
# tests and the Windows program end to end under Wine, and its zip and
# installer. Where Wine cannot run Windows programs (a machine other than
# x86-64, an arm64 board say), the Windows side is skipped and the run says so.
# The 32-bit Windows program and the installer (a 32-bit program too) are
# tested under Debian unstable's Wine, which runs 32-bit Windows programs in
# its new WoW64 mode, in a Debian unstable system made once with debootstrap
# and kept outside the tree (TAVREL_SID_SYSTEM, /var/cache/tavrel/sid-wine
# unless set); where that system cannot be made (no root, no way to the
# archive), that part is skipped and the run says so.
# The erase on real serial drivers runs in a virtual PC under QEMU (tests/
# hardware/), whose kernel and initramfs are made once and kept outside the
# tree (TAVREL_HARDWARE_PC, /var/cache/tavrel/hardware-pc unless set); where
# they cannot be made (another processor, no Debian kernel to be had), those
# cases are skipped and the run says so.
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
elif ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v i686-w64-mingw32-g++-posix >/dev/null ||
     ! command -v wine >/dev/null; then
  windows_skipped="the mingw-w64 cross compiler or Wine is missing (scripts/install-deps.sh test installs them)"
fi
skipped_line="SKIPPED: the Windows builds, their tests and the Windows programs end to end under Wine, their zips and the installer: $windows_skipped"
[[ -z $windows_skipped ]] || echo "$skipped_line"
export TAVREL_SID_SYSTEM=${TAVREL_SID_SYSTEM:-/var/cache/tavrel/sid-wine}
export TAVREL_HARDWARE_PC=${TAVREL_HARDWARE_PC:-/var/cache/tavrel/hardware-pc}
hardware_skipped=
if [[ $(uname -m) != x86_64 ]]; then
  hardware_skipped="this machine is $(uname -m); the virtual PC's kernel and QEMU are x86-64's, and it runs this machine's own build"
elif ! command -v qemu-system-x86_64 >/dev/null; then
  hardware_skipped="QEMU's system emulator is missing (scripts/install-deps.sh test installs it)"
fi
jobs=$(nproc)

mkdir -p build
# A failure ends the run: the jobs still going on beside it end too, each
# with everything it started (job control gives each job a process group of
# its own).
set -m
trap 'for job in $(jobs -p); do kill -- "-$job" 2>/dev/null || true; done' EXIT
started=$SECONDS
elapsed() { echo "   ($(( SECONDS - started )) s so far)"; }

# beside LOG WHAT COMMAND...: COMMAND started in the background, its output
# in LOG, WHAT its name in the run's lines. A job does its steps one after
# the other and starts no jobs of its own.
declare -A job_log job_what
beside() {
  local log=$1 what=$2
  shift 2
  "$@" >"$log" 2>&1 &
  job_log[$!]=$log
  job_what[$!]=$what
}

# all_done: the jobs beside each other taken as each ends: its summary lines,
# or, the moment one fails, its whole log and the end of the run.
all_done() {
  local job
  while ((${#job_log[@]} > 0)); do
    if ! wait -n -p job "${!job_log[@]}"; then
      cat "${job_log[$job]}"
      echo "FAIL: ${job_what[$job]}"
      exit 1
    fi
    echo "-- ${job_what[$job]}: done"
    grep -E "warning:|^-- built|s so far\)|tests passed|tests failed|^\[  (PASSED|FAILED)|tests? from .* ran|checks passed" \
      "${job_log[$job]}" || true
    elapsed
    unset "job_log[$job]" "job_what[$job]"
  done
}

# build_tree [--low] NAME CMAKE_ARGS...: build/NAME configured and built,
# with Ninja (which schedules the whole tree at once and starts no make or
# cmake for every file) unless the tree was first made with another
# generator; with --low, at a low priority.
build_tree() {
  local priority=() generator=(-G Ninja)
  if [[ $1 == --low ]]; then
    priority=(nice -n 10)
    shift
  fi
  local name=$1
  shift
  [[ -f build/$name/CMakeCache.txt ]] && generator=()
  cmake -S . -B "build/$name" "${generator[@]}" "$@" >/dev/null &&
    "${priority[@]}" cmake --build "build/$name" -j"$jobs"
}

# The Windows cases end to end under Wine, split into shards that run side
# by side, each in an X server and a copy of the prefix of its own: two,
# since in three, under a full load, one shard found a button cut.
export TAVREL_WINE_SHARDS=${TAVREL_WINE_SHARDS:-2}

echo "== Builds the end-to-end cases need, at once, since the compilers keep both cores busy; the Wine prefix made beside them"
# The program as it ships, for the end-to-end and package checks (the
# Debian package is made from it); the libraries' unit and pseudo-terminal
# tests are built in the sanitized tree below, not twice.
beside build/linux.log "the Linux build (Release)" \
  build_tree linux -DCMAKE_BUILD_TYPE=Release -DTAVREL_WERROR=ON -DTAVREL_BUILD_UNIT_TESTS=OFF
if [[ -z $windows_skipped ]]; then
  beside build/windows.log "the Windows build" \
    build_tree windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release -DTAVREL_WERROR=ON
  # The Wine prefix, made once for the run, and each shard's copy of it
  # (about 10 s, mostly Wine waiting on itself).
  beside build/wine-prefixes.log "the Wine prefixes" tests/wine/run-tests.sh --prefixes build/windows
  # The 32-bit program, and the installer, which carries it and the 64-bit
  # one (stripped when the installer is made, at test time).
  beside build/windows32.log "the 32-bit Windows build" \
    build_tree windows32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release \
                         -DTAVREL_WERROR=ON "-DTAVREL_WIN64_PROGRAM=$PWD/build/windows/tavrel.exe"
  # The unstable system with its Wine (about 50 s when it is made, a few
  # when it is reused) and the prefix made by that Wine. Where the system
  # cannot be made, the job says why and the run goes on without it.
  wow64_system() {
    if tests/wine/wow64/sid-system.sh "$TAVREL_SID_SYSTEM"; then
      tests/wine/run-tests.sh --wow64 --prefixes build/windows32
    else
      echo "UNAVAILABLE: the Debian unstable system with a WoW64 Wine could not be made in $TAVREL_SID_SYSTEM"
    fi
  }
  beside build/wow64-system.log "the unstable system with a WoW64 Wine, and its prefix" wow64_system
fi
# The virtual PC's kernel and initramfs (a few seconds when they are made).
# Where they cannot be made, the job says why and the run goes on without.
hardware_pc() {
  tests/hardware/make-pc.sh "$TAVREL_HARDWARE_PC" ||
    echo "UNAVAILABLE: the virtual PC's kernel and initramfs could not be made in $TAVREL_HARDWARE_PC"
}
[[ -n $hardware_skipped ]] || beside build/hardware-pc.log "the virtual PC's kernel and initramfs" hardware_pc
all_done
[[ -n $hardware_skipped ]] || hardware_skipped=$(sed -n 's/^UNAVAILABLE: //p' build/hardware-pc.log)
wow64_skipped=
if [[ -z $windows_skipped ]]; then
  wow64_skipped=$(sed -n 's/^UNAVAILABLE: //p' build/wow64-system.log)
fi
wow64_skipped_line="SKIPPED: the 32-bit Windows program's tests under Wine's WoW64 and the installer's check: $wow64_skipped"
[[ -z $wow64_skipped ]] || echo "$wow64_skipped_line"

echo "== Tests, every set beside the others, since they mostly wait on the schedule's pauses and on windows; the other trees built in the time they leave"
# The cases that time the pauses where the bytes arrive, or must act within
# one, hold a CTest resource lock (tests/CMakeLists.txt): each ctest runs
# them one at a time, whatever its -j.
#
# The program as it ships: each end-to-end case in an X server of its own,
# mostly waiting on the schedule and on windows to show, so three per core;
# beside them the Debian package's checks and the README's screenshots.
# Among them the erase on real serial drivers, one virtual PC booted for all
# its cases, unless the PC cannot be had. One ctest for the tree: two at once
# would both write the cases they discover before the tests.
no_hardware=()
if [[ -n $hardware_skipped ]]; then
  echo "SKIPPED: the erase on real serial drivers in a virtual PC: $hardware_skipped"
  no_hardware=(-LE hardware)
fi
beside build/linux-tests.log "the Linux tests: end to end, real serial drivers, the terminal and the Debian package" \
  ctest --test-dir build/linux "${no_hardware[@]}" --output-on-failure -j"$((jobs * 3))"
if [[ -n $windows_skipped ]]; then
  echo "$skipped_line"
else
  # Each part under Wine in the prefix made above, in an X server of its
  # own: the Windows build's own tests and the console, and the end-to-end
  # cases, driven from the Linux tree; their logs stay in the Windows tree,
  # beside what a failed case leaves. The shards take longest: they set how
  # long this stage takes.
  beside build/windows/wine-own-tests.log "the Windows build's own tests and the console under Wine" \
    tests/wine/run-tests.sh --own build/windows
  for ((shard = 0; shard < TAVREL_WINE_SHARDS; shard++)); do
    beside "build/windows/wine-e2e-shard$shard.log" "the Wine end-to-end cases of shard $shard" \
      tests/wine/run-tests.sh --shard "$shard" build/windows build/linux
  done
  # The 64-bit zip's check.
  beside build/windows-packages.log "the 64-bit Windows zip" \
    ctest --test-dir build/windows -L package --output-on-failure -j"$jobs"
  if [[ -n $wow64_skipped ]]; then
    echo "$wow64_skipped_line"
    beside build/windows32-packages.log "the 32-bit Windows zip" \
      ctest --test-dir build/windows32 -L package -E installer_package --output-on-failure
  else
    # The 32-bit program under the WoW64 Wine: its tree's own tests and the
    # console, its end-to-end cases, and its zip's check and the installer's
    # (in a fresh prefix of its own, as on a new machine).
    beside build/windows32/wine-own-tests.log "the 32-bit Windows build's own tests and the console under WoW64" \
      tests/wine/run-tests.sh --wow64 --own build/windows32
    beside build/windows32/wine-e2e-shard0.log "the 32-bit Windows program end to end under WoW64" \
      tests/wine/run-tests.sh --wow64 --shard 0 build/windows32 build/linux
    beside build/windows32-packages.log "the 32-bit Windows zip and the installer under WoW64" \
      env PATH="$PWD/tests/wine/wow64:$PATH" ctest --test-dir build/windows32 -L package --output-on-failure -j2
  fi
fi
# The two trees no end-to-end case needs, each built and then tested. They
# are built here, on what the tests above leave of the cores while they
# wait, and at a low priority, so that the compilers never hold back the
# cases under Wine: built before any test, with the others, they made a
# fresh run about a minute longer.
#
# The unit and pseudo-terminal tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (line tables are enough for their reports):
# unit tests that take milliseconds and tests on pseudo-terminals that wait
# out the real pauses, so four per core: the tree is built last, and its
# tests, nearly all waiting, then set how long the run takes.
sanitized_tree() {
  build_tree --low sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTAVREL_SANITIZE=ON \
                            -DTAVREL_WERROR=ON -DTAVREL_BUILD_BENCH=OFF -DTAVREL_BUILD_E2E=OFF &&
    echo "-- built" && elapsed &&
    ctest --test-dir build/sanitize --output-on-failure -j"$((jobs * 4))"
}
beside build/sanitize.log "the sanitized build, its unit and pseudo-terminal tests" sanitized_tree
# On an amd64 machine, the arm64 build (a Raspberry Pi's): its unit,
# pseudo-terminal and terminal tests under user-mode emulation, which work
# harder but still mostly wait out the pauses, so three per core, and its
# .deb; and the program built once more in a tree that names no emulator,
# since a cross build may run nothing of the target (about 10 s of two
# cores from cold, next to nothing after). A test that hangs under the
# emulator fails at its time limit instead of holding the run. The cases
# that time the pauses where the bytes arrive read them from an emulated
# reader beside every other set of tests, whose first read a busy machine
# can hold back past their margin (seen once in a fresh run: every byte
# 30 ms "early"), and no lock spans two ctests: a case that fails here runs
# once more, and fails the run if it fails again.
arm64_tree() {
  build_tree --low arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
                         -DTAVREL_WERROR=ON -DTAVREL_BUILD_BENCH=OFF -DTAVREL_BUILD_E2E=OFF &&
    echo "-- built" && elapsed &&
    ctest --test-dir build/arm64 --output-on-failure --timeout 120 --repeat until-pass:2 -j"$((jobs * 3))"
}
if [[ $(dpkg --print-architecture) == amd64 ]]; then
  beside build/arm64.log "the arm64 build, its tests under emulation and its .deb" arm64_tree
fi
all_done

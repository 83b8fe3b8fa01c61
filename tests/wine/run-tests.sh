#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, in private prefixes and private
# X servers: the cross-built unit tests and the .exe started from cmd's
# console; the .exe end to end, its cases split into shards, each in an X
# server and a copy of the prefix of its own.
#   run-tests.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR
# does it all: the prefixes first, then the parts side by side. Each step
# also runs alone, as scripts/test.sh runs them, the prefixes beside the
# builds and the parts beside the other tests:
#   run-tests.sh --prefixes WINDOWS_BUILD_DIR
#   run-tests.sh --own WINDOWS_BUILD_DIR
#   run-tests.sh --shard INDEX WINDOWS_BUILD_DIR LINUX_BUILD_DIR
# TAVREL_WINE_SHARDS: how many shards (2 by default).
# With --wow64 first, the same for the 32-bit program (WINDOWS_BUILD_DIR its
# tree), under the Wine of the Debian unstable system in TAVREL_SID_SYSTEM
# (wow64/sid-system.sh), which runs 32-bit programs in its new WoW64 mode:
# the tree's own tests, the console, and, in one shard, the end-to-end cases
# in which a 32-bit program could differ (the window and its buttons, an
# erase with its far end timed, the error box, the port menu, a close
# during a run, the session end, the erase from the console).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
part=all
shards=${TAVREL_WINE_SHARDS:-2}
if [[ $1 == --wow64 ]]; then
  shift
  : "${TAVREL_SID_SYSTEM:?the Debian unstable system made by wow64/sid-system.sh}"
  export PATH="$here/wow64:$PATH"
  shards=1
  cases=$(printf '%s:' \
    'Wine/EraseEndToEnd/*.OpensCentredAtItsDesignedSize' \
    'Wine/EraseEndToEnd/*.Button2ErasesOnCom2OnlyThenShowsFinishAndReleasesThePort' \
    'Wine/EraseEndToEnd/*.UnusablePortShowsTheErrorBoxEveryTimeAndTheProgramGoesOn' \
    'Wine/EraseEndToEnd/*.ThePortMenuAndTheErrorBoxReachAPortBeyondTheButtons' \
    'Wine/EraseEndToEnd/*.TheCloseQuestionIsAskedOnceAnsweredByTheFocusedButtonAndNeverStopsTheProgressBox' \
    'WineSessionEnd.*' \
    'WineTerminalErase.PutsExactlyTheSequenceOnTheLineAndExitsZero')
  export GTEST_FILTER=${cases%:}
fi
case $1 in
  --prefixes | --own) part=${1#--}; shift ;;
  --shard) part=shard; shard_index=$2; shift 2 ;;
  -*) echo "run-tests.sh: unknown option $1" >&2; exit 2 ;;
esac
windows_build=$(realpath -m "$1")
linux_build=${2:+$(realpath "$2")}
export TAVREL_WINDOWS_PROGRAM="$windows_build/tavrel.exe"
export TAVREL_WINDOW_TEXTS="$windows_build/tests/window_texts.exe"
export TAVREL_END_SESSION="$windows_build/tests/end_session.exe"
# What a case runs after starting the prefix's server again itself.
export TAVREL_NO_REAL_COM_PORTS="$here/no-real-com-ports.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HERE="$here" WINDOWS_BUILD="$windows_build" LINUX_BUILD="$linux_build"
# One runtime folder for every Wine program here, kept with the prefixes.
source "$here/runtime-dir.sh"
wine_runtime_dir "$windows_build/wine-runtime"
own_x_server="$here/../e2e/own-x-server.sh"

# The prefix and each shard's copy, prepared once and left stopped: the
# parts below only start a server in theirs. The prefix is made inside an X
# server, so that Wine's desktop takes that screen's size (every shard's is
# the same), and copied before anything runs in it again; each copy maps its
# COM ports to a folder of its own.
make_prefixes() {
  "$own_x_server" 1280x1024 bash -c '
    set -euo pipefail
    "$HERE/prepare-prefix.sh" --stopped "$WINDOWS_BUILD/wineprefix" "$WINDOWS_BUILD/wine-ports"
    rm -rf "$WINDOWS_BUILD"/wineprefix-shard*
    for ((shard = 0; shard < $0; shard++)); do
      cp -a "$WINDOWS_BUILD/wineprefix" "$WINDOWS_BUILD/wineprefix-shard$shard"
      "$HERE/prepare-prefix.sh" --stopped "$WINDOWS_BUILD/wineprefix-shard$shard" "$WINDOWS_BUILD/wine-ports-shard$shard"
    done
  ' "$shards"
}

# The cross-built unit tests and the console, in the prefix itself.
run_own_tests() {
  WINEPREFIX="$windows_build/wineprefix" TAVREL_WINE_PORTS="$windows_build/wine-ports" \
  "$own_x_server" 1280x1024 bash -c '
    set -euo pipefail
    trap "wineserver -k 2>/dev/null || true" EXIT
    "$HERE/prepare-prefix.sh" --only-start "$WINEPREFIX" "$TAVREL_WINE_PORTS"
    ctest --test-dir "$WINDOWS_BUILD" -L wine --output-on-failure
    "$HERE/console-test.sh" "$TAVREL_WINDOWS_PROGRAM"
  '
}

# run_shard INDEX: its share of the end-to-end cases; what a case leaves on
# failing (a picture of its window) lands in the Windows tree.
run_shard() {
  cd "$windows_build"
  WINEPREFIX="$windows_build/wineprefix-shard$1" TAVREL_WINE_PORTS="$windows_build/wine-ports-shard$1" \
  GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$1" \
  "$own_x_server" 1280x1024 bash -c '
    set -euo pipefail
    trap "wineserver -k 2>/dev/null || true" EXIT
    "$HERE/prepare-prefix.sh" --only-start "$WINEPREFIX" "$TAVREL_WINE_PORTS"
    "$LINUX_BUILD/tests/wine_e2e_tests"
  '
}

case $part in
  prefixes) make_prefixes; exit ;;
  own) run_own_tests; exit ;;
  shard) run_shard "$shard_index"; exit ;;
esac

# All of it, by hand: the parts side by side once the prefixes are made,
# each with its log in the Windows tree.
make_prefixes

# finished PID LOG SUMMARY WHAT: the job's summary lines, or its whole log
# when it failed.
failed=0
finished() {
  if wait "$1"; then
    grep -E "$3" "$2" || true
  else
    cat "$2"
    echo "FAIL: $4"
    failed=1
  fi
}

run_own_tests >"$windows_build/wine-own-tests.log" 2>&1 &
own_tests=$!
pids=()
for ((shard = 0; shard < shards; shard++)); do
  run_shard "$shard" >"$windows_build/wine-e2e-shard$shard.log" 2>&1 &
  pids+=($!)
done
finished "$own_tests" "$windows_build/wine-own-tests.log" "tests passed|tests failed|checks passed" \
  "the Windows build's own tests or the console under Wine"
for ((shard = 0; shard < shards; shard++)); do
  finished "${pids[$shard]}" "$windows_build/wine-e2e-shard$shard.log" "^\[  (PASSED|FAILED)|tests? from .* ran" \
    "the Wine end-to-end cases of shard $shard"
done
exit "$failed"

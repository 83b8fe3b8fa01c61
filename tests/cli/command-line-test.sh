#!/usr/bin/env bash
# Runs the built program with no display at all and checks its answers to
# --help, --version and a bad argument: status, stream and text. Proves the
# answers come before the window system is touched (it would fail with no
# display).
#   command-line-test.sh VERSION PROGRAM [ARGUMENT...]
# PROGRAM and its ARGUMENTs start the program (for the Windows build: wine
# tavrel.exe).
set -euo pipefail
version=$1
shift
program=("$@")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect ARGUMENT STATUS STREAM TEXT: STREAM (out or err) holds TEXT as a
# whole line, the other stream is empty.
expect() {
    local argument=$1 status=$2 stream=$3 text=$4 actual=0 other
    env -u DISPLAY -u WAYLAND_DISPLAY "${program[@]}" "$argument" \
        >"$scratch/out" 2>"$scratch/err" || actual=$?
    # Windows writes text with CR LF line ends.
    sed -i 's/\r$//' "$scratch/out" "$scratch/err"
    [[ $stream == out ]] && other=err || other=out
    if [[ $actual -ne $status ]]; then
        echo "FAIL $argument: exit status $actual, expected $status"; failures=$((failures + 1))
    fi
    if ! grep -qxF -- "$text" "$scratch/$stream"; then
        echo "FAIL $argument: no line '$text' on std$stream:"; cat "$scratch/$stream"
        failures=$((failures + 1))
    fi
    if [[ -s $scratch/$other ]]; then
        echo "FAIL $argument: unexpected std$other:"; cat "$scratch/$other"
        failures=$((failures + 1))
    fi
}

expect --version 0 out "tavrel $version"
expect --help 0 out "usage: tavrel [--help | --version | --list-ports | --erase PORT]"
expect --bogus 2 err "usage: tavrel [--help | --version | --list-ports | --erase PORT]"
expect --bogus 2 err "tavrel: unknown argument '--bogus'"

[[ $failures -eq 0 ]] && echo "command line: all answers as expected"
exit $((failures > 0))

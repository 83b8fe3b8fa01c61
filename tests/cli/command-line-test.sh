#!/usr/bin/env bash
# Runs the built program with no display at all and checks its answers to
# --help, -h, --version and a bad argument: status, stream and text. Proves the
# answers come before the window system is touched (it would fail with no
# display), that an answer that cannot be written fails, and, where the
# window is drawn on X11, that starting the window without a display says so.
#   command-line-test.sh [--x11] [--locales FOLDER] VERSION PROGRAM [ARGUMENT...]
# PROGRAM and its ARGUMENTs start the program (for the Windows build: wine
# tavrel.exe). FOLDER holds the locales the cases choose a language through
# (tests/support/make-locales.sh), for LOCPATH.
set -euo pipefail
x11=false
locales=
if [[ $1 == --x11 ]]; then x11=true; shift; fi
if [[ $1 == --locales ]]; then locales=$2; shift 2; fi
version=$1
shift
program=("$@")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
# The Windows build runs under Wine, which needs a runtime folder to keep its
# standard error quiet.
if ! $x11; then
    source "$(dirname "$0")/../wine/runtime-dir.sh"
    wine_runtime_dir "$scratch/runtime"
fi

# expect [DISPLAY=VALUE] [LANG=LOCALE] [>/dev/full | >&-] ARGUMENT STATUS STREAM TEXT
# Runs the program with ARGUMENT ("(none)" for none; words apart are
# arguments apart) and no display unless one is given, its standard output
# in a file, on /dev/full or closed. With LANG, in that locale alone (a real
# one, from FOLDER), as an owner chooses a language, and with no
# TAVREL_LOCALEDIR: the program finds its catalogues where it was built.
# LANGUAGE is refused: since glibc 2.37 (Debian 13) C.UTF-8 is the C locale,
# which ignores it.
# STREAM (out or err) holds TEXT as a whole line (TEXT ending in "*": a line
# starting so); the other stream is empty.
expect() {
    local environment=(-u DISPLAY -u WAYLAND_DISPLAY) language=(env) output="$scratch/out" shown=
    # Without LANG, the texts as written, whatever locale runs the tests.
    $x11 && language=(env -u LANGUAGE -u LC_MESSAGES LC_ALL=C.UTF-8)
    while true; do
        case $1 in
            DISPLAY=*) environment=(-u WAYLAND_DISPLAY "$1"); shown+="$1 "; shift ;;
            LANG=*)
                if [[ ! -d $locales/${1#LANG=} ]]; then
                    echo "command-line-test.sh: no locale ${1#LANG=} in '$locales' (--locales)" >&2; exit 2
                fi
                language=(env -u TAVREL_LOCALEDIR -u LC_ALL -u LC_MESSAGES -u LC_CTYPE -u LANGUAGE
                          LOCPATH="$locales" "$1")
                shown+="$1 "; shift ;;
            LANGUAGE=*)
                echo "command-line-test.sh: $1 picks no language under C.UTF-8 (glibc 2.37 and later);" \
                     "choose it through a real locale: LANG=fr_FR.UTF-8" >&2
                exit 2 ;;
            '>/dev/full') output=/dev/full; shown+=">/dev/full "; shift ;;
            '>&-') output=closed; shown+=">&- "; shift ;;
            *) break ;;
        esac
    done
    local argument=$1 status=$2 stream=$3 text=$4 actual=0 other arguments=()
    [[ $argument == "(none)" ]] || read -ra arguments <<<"$argument"
    shown+=$argument
    : >"$scratch/out"
    if [[ $output == closed ]]; then
        "${language[@]}" env "${environment[@]}" "${program[@]}" "${arguments[@]}" >&- 2>"$scratch/err" || actual=$?
    else
        "${language[@]}" env "${environment[@]}" "${program[@]}" "${arguments[@]}" >"$output" 2>"$scratch/err" || actual=$?
    fi
    # Windows writes text with CR LF line ends.
    sed -i 's/\r$//' "$scratch/out" "$scratch/err"
    [[ $stream == out ]] && other=err || other=out
    if [[ $actual -ne $status ]]; then
        echo "FAIL $shown: exit status $actual, expected $status"; failures=$((failures + 1))
    fi
    local found
    if [[ $text == *'*' ]]; then
        found=$(awk -v p="${text%'*'}" 'index($0, p) == 1 { print "yes"; exit }' "$scratch/$stream")
    else
        grep -qxF -- "$text" "$scratch/$stream" && found=yes || found=
    fi
    if [[ $found != yes ]]; then
        echo "FAIL $shown: no line '$text' on std$stream:"; cat "$scratch/$stream"
        failures=$((failures + 1))
    fi
    if [[ -s $scratch/$other ]]; then
        echo "FAIL $shown: unexpected std$other:"; cat "$scratch/$other"
        failures=$((failures + 1))
    fi
}

usage="Usage: tavrel [--help | --version | --list-ports | --erase PORT]"
expect --version 0 out "tavrel $version"
expect --help 0 out "$usage"
expect --help 0 out "  -h, --help     print this text and exit"
expect --help 0 out "a button (or press the menu key or Shift+F10 on it) and choose the port in"
expect -h 0 out "$usage"
expect --bogus 2 err "$usage"
expect --bogus 2 err "tavrel: unknown option '--bogus'"
expect "--erse com1" 2 err "tavrel: unknown option '--erse'"
expect "--erse com1" 2 err "$usage"
# A full disk: the answer is lost, and the status says so.
expect '>/dev/full' --help 1 err "tavrel: cannot write to the standard output*"
expect '>/dev/full' --version 1 err "tavrel: cannot write to the standard output*"
expect '>/dev/full' --list-ports 1 err "tavrel: cannot write to the standard output*"

if $x11; then
    hint="The window needs an X display; 'tavrel --erase PORT' erases from this terminal,"
    expect "(none)" 1 err "tavrel: cannot open the display (DISPLAY is not set)"
    expect "(none)" 1 err "$hint"
    # A display that no server answers on: a socket path that cannot exist.
    expect DISPLAY=unix:7919 "(none)" 1 err "tavrel: cannot open the display (DISPLAY is 'unix:7919')"
    expect DISPLAY= "(none)" 1 err "tavrel: cannot open the display (DISPLAY is '')"
    # A closed standard output: nothing reaches it, and the status says so.
    expect '>&-' --help 1 err "tavrel: cannot write to the standard output*"
    expect '>&-' --list-ports 1 err "tavrel: cannot write to the standard output*"
    # The program as built speaks the owner's language with nothing set.
    expect LANG=fr_FR.UTF-8 --help 0 out $'Usage\xc2\xa0: tavrel [--help | --version | --list-ports | --erase PORT]'
    expect LANG=fr_FR.UTF-8 '>/dev/full' --list-ports 1 err "tavrel: impossible d'écrire sur la sortie standard*"
fi

[[ $failures -eq 0 ]] && echo "command line: all answers as expected"
exit $((failures > 0))

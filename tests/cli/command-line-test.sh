#!/usr/bin/env bash
# Runs the built program with no display at all and checks its answers to
# --help, -h, --version and a bad argument: status, stream and text, and that
# each complaint is said once, in the program's words. Proves the answers come
# before the window system is touched (it would fail with no display), that
# the line is read as getopt_long reads it ("--erase=PORT", "--" ending the
# options, "--vers"), that an answer that cannot be written fails, and, where
# the window is drawn on X11, that starting the window without a display says
# so. com1..com3 lead to paths that do not exist.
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
here=$(dirname "$0")
export TAVREL_COM1=/nonexistent/tavrel-com1 TAVREL_COM2=/nonexistent/tavrel-com2 TAVREL_COM3=/nonexistent/tavrel-com3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
# The Windows build runs under Wine, which needs a runtime folder to keep its
# standard error quiet.
if ! $x11; then
    source "$here/../wine/runtime-dir.sh"
    wine_runtime_dir "$scratch/runtime"
fi

# expect [DISPLAY=VALUE] [LANG=LOCALE] [>/dev/full | >&-] [lines=N] [both] ARGUMENT STATUS STREAM TEXT
# Runs the program with ARGUMENT ("(none)" for none; words apart are
# arguments apart) and no display unless one is given, its standard output
# in a file, on /dev/full or closed. With LANG, in that locale alone (a real
# one, from FOLDER), as an owner chooses a language, and with no
# TAVREL_LOCALEDIR: the program finds its catalogues where it was built.
# LANGUAGE is refused: since glibc 2.37 (Debian 13) C.UTF-8 is the C locale,
# which ignores it.
# STREAM (out or err) holds TEXT as a whole line (TEXT ending in "*": a line
# starting so), and with lines=N exactly N lines; the other stream is empty
# unless "both" is given.
expect() {
    local environment=(-u DISPLAY -u WAYLAND_DISPLAY) language=(env) output="$scratch/out" shown= lines= both=false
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
            lines=*) lines=${1#lines=}; shift ;;
            both) both=true; shift ;;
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
    if [[ -n $lines && $(wc -l <"$scratch/$stream") -ne $lines ]]; then
        echo "FAIL $shown: std$stream has $(wc -l <"$scratch/$stream") lines, expected $lines:"; cat "$scratch/$stream"
        failures=$((failures + 1))
    fi
    if ! $both && [[ -s $scratch/$other ]]; then
        echo "FAIL $shown: unexpected std$other:"; cat "$scratch/$other"
        failures=$((failures + 1))
    fi
}

usage="Usage: tavrel [--help | --version | --list-ports | --erase PORT]"
# --version: the version, then the copyright line of LICENSE and the licence.
copyright=$(grep -m 1 '^Copyright ' "$here/../../LICENSE")
expect lines=5 --version 0 out "tavrel $version"
expect --version 0 out "$copyright"
expect --version 0 out "License: MIT <https://spdx.org/licenses/MIT.html>."
expect --version 0 out "There is NO WARRANTY, to the extent permitted by law."
expect --vers 0 out "tavrel $version"
expect --help 0 out "$usage"
expect --help 0 out "  -h, --help     print this text and exit"
expect --help 0 out "a button (or press the menu key or Shift+F10 on it) and choose the port in"
# --help ends with where to report a fault and the home page.
expect --help 0 out "Report bugs to: <https://github.com/tavrel/tavrel/issues>"
expect --help 0 out "Tavrel home page: <https://github.com/tavrel/tavrel>"
expect --he 0 out "$usage"
expect -h 0 out "$usage"
expect "--help --" 0 out "$usage"
# Each complaint once, then the usage line: getopt_long says nothing of its own.
expect lines=2 --bogus 2 err "$usage"
expect --bogus 2 err "tavrel: unknown option '--bogus'"
expect lines=2 "--erse com1" 2 err "tavrel: unknown option '--erse'"
expect "--erse com1" 2 err "$usage"
expect lines=2 -x 2 err "tavrel: unknown option '-x'"
expect lines=2 --erase 2 err "tavrel: --erase needs a port: com1, com2, com3 or a device"
expect lines=2 --help=x 2 err "tavrel: option '--help' takes no value"
# The port after "=", or as the next word whatever it starts with; "--" ends
# the options, and the program takes no word after it.
expect both --erase=com1 3 err "tavrel: Error: Can not open com1."
expect both "--e com1" 3 err "tavrel: Error: Can not open com1."
expect lines=2 --erase=com0 2 err "tavrel: no port 'com0': give com1, com2, com3 or a device"
expect --erase=-odd 2 err "tavrel: no port '-odd': give com1, com2, com3 or a device"
expect "--erase -odd" 2 err "tavrel: no port '-odd': give com1, com2, com3 or a device"
expect "--erase -- com1" 2 err "tavrel: too many arguments, starting at 'com1'"
expect "-- --help" 2 err "tavrel: unknown argument '--help'"
expect "--list-ports -- com1" 2 err "tavrel: too many arguments, starting at 'com1'"
# A full disk: the answer is lost, and the status says so.
expect '>/dev/full' --help 1 err "tavrel: cannot write to the standard output*"
expect '>/dev/full' --version 1 err "tavrel: cannot write to the standard output*"
expect '>/dev/full' --list-ports 1 err "tavrel: cannot write to the standard output*"

if $x11; then
    hint="The window needs an X display; 'tavrel --erase PORT' erases from this terminal,"
    expect "(none)" 1 err "tavrel: cannot open the display (DISPLAY is not set)"
    expect "(none)" 1 err "$hint"
    # "--" alone leaves nothing: the window, as with no argument.
    expect -- 1 err "tavrel: cannot open the display (DISPLAY is not set)"
    # A display that no server answers on: a socket path that cannot exist.
    expect DISPLAY=unix:7919 "(none)" 1 err "tavrel: cannot open the display (DISPLAY is 'unix:7919')"
    expect DISPLAY= "(none)" 1 err "tavrel: cannot open the display (DISPLAY is '')"
    # A closed standard output: nothing reaches it, and the status says so.
    expect '>&-' --help 1 err "tavrel: cannot write to the standard output*"
    expect '>&-' --list-ports 1 err "tavrel: cannot write to the standard output*"
    # The program as built speaks the owner's language with nothing set.
    expect LANG=fr_FR.UTF-8 --help 0 out $'Usage\xc2\xa0: tavrel [--help | --version | --list-ports | --erase PORT]'
    expect LANG=fr_FR.UTF-8 '>/dev/full' --list-ports 1 err "tavrel: impossible d'écrire sur la sortie standard*"
    expect LANG=fr_FR.UTF-8 --help 0 out $'Signalez les anomalies \xc3\xa0\xc2\xa0: <https://github.com/tavrel/tavrel/issues>'
    expect LANG=fr_FR.UTF-8 --version 0 out "Il n'y a AUCUNE GARANTIE, dans la mesure permise par la loi."
    expect LANG=fr_FR.UTF-8 lines=2 --help=x 2 err $'tavrel: l\'option \xc2\xab\xc2\xa0--help\xc2\xa0\xc2\xbb ne prend pas de valeur'
fi

[[ $failures -eq 0 ]] && echo "command line: all answers as expected"
exit $((failures > 0))

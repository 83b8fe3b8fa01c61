#!/usr/bin/env bash
# The README's console recipe, as an owner types it in cmd: "start /wait
# tavrel ..." then "echo %ERRORLEVEL%". cmd runs in a console of its own
# (Wine gives it one on a pseudo-terminal, which `script` provides), and
# tavrel.exe, a windowed program, must join that console, write its answer
# there and hand its status back through start /wait. Checks, for each case,
# the status and a line of the answer; then the same in French, whose accented
# letters must reach the console whole (not "PÃ©riphÃ©rique", not
# "Peripherique").
# Runs in the prefix tests/wine/prepare-prefix.sh made (WINEPREFIX), whose
# COM1..COM3 lead nowhere; TAVREL_COM1..3 name no port either, so nothing is
# ever opened.
#   console-test.sh [--installed] TAVREL_EXE
# --installed: TAVREL_EXE is where the installer put it, and each case is
# typed as the README has it, "start /wait tavrel ...", from C:\ (the
# installer's App Paths entry is what finds it there).
set -euo pipefail
installed=false
if [[ $1 == --installed ]]; then
    installed=true
    shift
fi
program=$(realpath "$1")
: "${WINEPREFIX:?the prefix made by prepare-prefix.sh}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "$0")/runtime-dir.sh"
wine_runtime_dir "$scratch/runtime"
export TAVREL_COM1=/nonexistent/tavrel-com1 TAVREL_COM2=/nonexistent/tavrel-com2 TAVREL_COM3=/nonexistent/tavrel-com3
failures=0
# The first line of --version: "tavrel 1.0.0".
version=$(wine "$program" --version | tr -d '\r' | sed -n 1p)

# Otherwise the program is copied into the prefix so that cmd sees it under
# a plain C: path.
if $installed; then
    started_as=tavrel
else
    cp "$program" "$WINEPREFIX/drive_c/tavrel.exe"
    started_as='C:\tavrel.exe'
fi

# run_in_cmd LOCALE ARGUMENTS...: one batch file, one case a block, run by
# cmd in a console; what the console showed lands in $scratch/console with
# the terminal's control sequences taken out.
run_in_cmd() {
    local locale=$1 arguments
    shift
    {
        echo '@echo off'
        echo 'cd /d C:\'
        for arguments in "$@"; do
            echo "echo ==== $arguments"
            echo "start /wait $started_as $arguments"
            echo 'echo ==== status %ERRORLEVEL%'
        done
        echo 'exit 0'
    } | sed 's/$/\r/' >"$WINEPREFIX/drive_c/console-test.bat"
    LANG=$locale LC_ALL=$locale script -qec 'wine C:\\windows\\system32\\cmd.exe /c C:\\console-test.bat' /dev/null </dev/null |
        sed 's/\x1b\[[0-9;?]*[A-Za-z]//g; s/\r//g' >"$scratch/console"
}

# answer ARGUMENTS: what the console showed for that case, lines joined again
# where the 80-column console wrapped them.
answer() {
    awk -v heading="==== $1" '$0 == heading { on = 1; next } /^==== status / { on = 0 } on' "$scratch/console" | tr -d '\n'
}

status_of() {
    awk -v heading="==== $1" '$0 == heading { on = 1; next } on && /^==== status / { print $3; exit }' "$scratch/console"
}

# expect ARGUMENTS STATUS TEXT: the case ended with STATUS and showed TEXT
# (=TEXT: showed TEXT and nothing else).
expect() {
    local arguments=$1 status=$2 text=$3 actual shown
    actual=$(status_of "$arguments")
    if [[ $actual != "$status" ]]; then
        echo "FAIL start /wait tavrel $arguments: %ERRORLEVEL% is '$actual', expected $status"
        failures=$((failures + 1))
    fi
    shown=$(answer "$arguments")
    if [[ $text == =* && $shown != "${text#=}" || $text != =* && $shown != *"$text"* ]]; then
        echo "FAIL start /wait tavrel $arguments: the console does not show '$text'; it shows:"
        answer "$arguments"
        echo
        failures=$((failures + 1))
    fi
}

# Status 3 is only for a port that cannot be opened or configured; a bad
# argument is 2 and an answer 0. A TEXT starting with "=" is the whole answer.
usage="Usage: tavrel [--help | --version | --list-ports | --erase PORT]"
copyright=$(grep -m 1 '^Copyright ' "$(dirname "$0")/../../LICENSE")
cases=(
    "--version|0|$version"
    "--help|0|$usage"
    "--list-ports|0|com1"
    "--erase com1|3|Error: Can not open com1."
    "--erase com0|2|no port 'com0'"
    "--bogus|2|unknown option '--bogus'"
    "--erse com1|2|unknown option '--erse'"
    # As getopt_long reads a line, in mingw-w64's C library as in glibc:
    # the port after "=", a prefix for the option, "--" ending the options,
    # each complaint said once in the program's words.
    "--erase=com1|3|Error: Can not open com1."
    "--eras com1|3|Error: Can not open com1."
    "--erase=com0|2|=tavrel: no port 'com0': give com1, com2, com3 or a device$usage"
    "-- --help|2|=tavrel: unknown argument '--help'$usage"
    "--erase com1 -- com2|2|=tavrel: too many arguments, starting at 'com2'$usage"
    "--help=x|2|=tavrel: option '--help' takes no value$usage"
    "--vers|0|=$version${copyright}License: MIT <https://spdx.org/licenses/MIT.html>.This is free software: you are free to change and redistribute it.There is NO WARRANTY, to the extent permitted by law."
    # --help ends with where to report a fault and the home page.
    "-h|0|packetReport bugs to: <https://github.com/tavrel/tavrel/issues>Tavrel home page: <https://github.com/tavrel/tavrel>"
)
# Wine shows the console on the pseudo-terminal in the character set of the
# locale it runs in, and takes the owner's display language from it: real
# UTF-8 locales, made here since the machine may not have them (named but
# missing, the C library would give Wine ASCII; C.UTF-8 is no language's).
locales="$scratch/locales"
"$(dirname "$0")/../support/make-locales.sh" "$locales" en_US.UTF-8 fr_FR.UTF-8
arguments=()
for c in "${cases[@]}"; do arguments+=("${c%%|*}"); done
LOCPATH="$locales" run_in_cmd en_US.UTF-8 "${arguments[@]}"
for c in "${cases[@]}"; do
    IFS='|' read -r arguments status text <<<"$c"
    expect "$arguments" "$status" "$text"
done

LOCPATH="$locales" run_in_cmd fr_FR.UTF-8 "--erase com1"
expect "--erase com1" 3 "Périphérique"
expect "--erase com1" 3 "Erreur"

[[ $failures -eq 0 ]] || { echo "$failures console checks failed"; exit 1; }
echo "console checks passed: start /wait $started_as in cmd, from C:\\, in English and in French"

#!/usr/bin/env bash
# The bash completion as bash calls it: each case hands its function the
# words bash would (COMP_WORDS, COMP_CWORD, COMP_LINE, COMP_POINT and the
# command, the word being completed and the one before as arguments) and
# reads COMPREPLY back. The tavrel it asks for the devices is a stand-in
# first on PATH, which prints a fixed --list-ports answer in the program's
# format: the cases are of the completion, and no device of this machine is
# ever looked at. It runs in a folder with files whose names a port could
# start with, none of which may be offered.
#   completion-test.sh COMPLETION_FILE
set -euo pipefail
completion=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# The stand-in: the ports present as the program lists them, one with a
# stable name, one whose name it shows with an escape; then com1..com3,
# one of them pointed at a path by its variable. It keeps the arguments
# and the locale it was asked with.
mkdir "$scratch/bin" "$scratch/here"
cat >"$scratch/bin/tavrel" <<EOF
#!/bin/sh
echo "\$* LC_ALL=\${LC_ALL:-}" >>"$scratch/asked"
[ "\$*" = --list-ports ] || exit 2
cat <<'LISTING'
/dev/ttyS0: on-board serial port
/dev/ttyUSB0: FTDI FT232R USB UART (/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0)
/dev/ttyACM0: serial port (cdc_acm)
/dev/tty\x1bX: serial port
com1: /dev/ttyS0: on-board serial port
com2: /nonexistent/tavrel-com2 (set by TAVREL_COM2)
com3: no serial port is behind it
LISTING
EOF
chmod +x "$scratch/bin/tavrel"
touch "$scratch/here/com1.txt" "$scratch/here/cable-notes" "$scratch/here/--erase-log"
mkdir "$scratch/here/dev"
cd "$scratch/here"

devices='/dev/ttyS0 /dev/ttyUSB0 /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 /dev/ttyACM0'
options='--erase --list-ports --help --version -h'

# expect WORDS REPLIES: WORDS are the words bash hands over, between "|",
# the last one the word at the cursor (where "=" breaks words, as by
# default, "--erase=c" is "--erase|=|c"); REPLIES, apart by spaces, are
# COMPREPLY in its order.
expect() {
    local words=$1 wanted=$2 actual
    actual=$(PATH="$scratch/bin:$PATH" bash -c '
        set -u
        source "$1"
        function=$(complete -p tavrel | sed -n "s/^complete -F \([^ ]*\) tavrel$/\1/p")
        # Plain "complete -F FUNCTION tavrel": an option such as -o default
        # or -o bashdefault would offer file names where the function
        # offers nothing.
        [[ -n $function ]] || { echo "(not plain complete -F FUNCTION tavrel: $(complete -p tavrel 2>&1))"; exit 1; }
        IFS="|" read -ra COMP_WORDS <<<"$2|"
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$(printf "%s " "${COMP_WORDS[@]}" | sed "s/ = /=/g; s/ =$/=/; s/ $//")
        COMP_POINT=${#COMP_LINE}
        before=
        ((COMP_CWORD > 0)) && before=${COMP_WORDS[COMP_CWORD - 1]}
        "$function" tavrel "${COMP_WORDS[COMP_CWORD]}" "$before"
        echo "${COMPREPLY[*]}"' completion "$completion" "$words") || true
    if [[ $actual != "$wanted" ]]; then
        echo "FAIL ${words//|/ }: offered '$actual', expected '$wanted'"
        failures=$((failures + 1))
    fi
}

cases=(
    # The options, at the first word.
    "tavrel|--er -> --erase"
    "tavrel|-- -> --erase --list-ports --help --version"
    "tavrel| -> $options"
    "tavrel|-h -> -h"
    "tavrel|--vers -> --version"
    # The ports after --erase, as a word of its own or after "=".
    "tavrel|--erase| -> com1 com2 com3 $devices"
    "tavrel|--erase|c -> com1 com2 com3"
    "tavrel|--erase|com2 -> com2"
    "tavrel|--erase|/dev/ttyU -> /dev/ttyUSB0"
    "tavrel|--erase|/dev/serial/ -> /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"
    "tavrel|--erase|=|c -> com1 com2 com3"
    "tavrel|--erase|= -> com1 com2 com3 $devices"
    "tavrel|--erase|=|/dev/ttyA -> /dev/ttyACM0"
    # Where "=" breaks no word, the reply keeps it.
    "tavrel|--erase=c -> --erase=com1 --erase=com2 --erase=com3"
    "tavrel|--erase=/dev/ttyS -> --erase=/dev/ttyS0"
    # A prefix getopt takes for --erase.
    "tavrel|--eras|c -> com1 com2 com3"
    "tavrel|--e|=|c -> com1 com2 com3"
    # Nothing else: no file names, no port after another option, nothing
    # after the first option and its port, nothing after "--".
    "tavrel|--erase|-- -> "
    "tavrel|--erase|d -> "
    "tavrel|--list-ports| -> "
    "tavrel|--list-ports|c -> "
    "tavrel|--help| -> "
    "tavrel|--| -> "
    "tavrel|--|c -> "
    "tavrel|--erase|com1| -> "
    "tavrel|--erase|=|com1| -> "
    "tavrel|--list-ports|--erase|c -> "
    "tavrel|c -> "
)
for c in "${cases[@]}"; do
    expect "${c%% -> *}" "${c#* -> }"
done

# The ports were asked of the program in the C locale, and only where a
# device could be among the replies.
asked=$(sort -u "$scratch/asked" 2>/dev/null || true)
if [[ $asked != "--list-ports LC_ALL=C" ]]; then
    echo "FAIL: the program was asked '$asked', expected only '--list-ports LC_ALL=C'"
    failures=$((failures + 1))
fi

[[ $failures -eq 0 ]] || { echo "$failures completion cases failed"; exit 1; }
echo "completion checks passed: ${#cases[@]} cases"

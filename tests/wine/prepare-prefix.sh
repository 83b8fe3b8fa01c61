#!/usr/bin/env bash
# Makes the private Wine prefix the Windows tests run in, never the user's,
# and starts a persistent wineserver for it (or every program waits 3 s).
#   prepare-prefix.sh [--stopped | --only-start] PREFIX PORTS_DIR
# --stopped: with no server left running, as a prefix to be copied must be.
# --only-start: a prefix prepared already for PORTS_DIR is started, any other
# refused, for the steps that run in a prefix prepared once for the whole run.
# COM1..COM3 are mapped to PORTS_DIR/com1..com3, and COM5 (a port beyond the
# buttons, for the port menu) to PORTS_DIR/com5, which the tests point at
# pseudo-terminals. Wine gives the serial devices it finds (/dev/ttyS*, often
# the machine's console) the COM numbers the registry leaves free, COM4
# first: once the server has started, those lead to PORTS_DIR/none instead
# (no-real-com-ports.sh). Windows stay unmanaged, so no window manager is
# needed.
set -euo pipefail
# A step that fails ends the script: say which, since the steps keep Wine
# quiet.
trap 'status=$?; ((status == 0)) || echo "prepare-prefix.sh: failed (status $status): $BASH_COMMAND" >&2' EXIT
stopped= only_start=
case $1 in
  --stopped) stopped=1; shift ;;
  --only-start) only_start=1; shift ;;
esac
prefix=$(realpath -m "$1")
ports=$(realpath -m "$2")
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's own programs go by their full paths: named bare, Wine looks them up
# through its start.exe, which now and then fails on a busy machine
# ("ShellExecuteEx failed: Internal error").
system='C:\windows\system32'
mkdir -p "$ports"
for n in 1 2 3 5; do ln -sfn /nonexistent/tavrel-wine-port "$ports/com$n"; done

# Starts the server and Wine's own services, here and not in a test: they
# outlive the program that starts them, holding on to its output.
start_wine() {
  [[ -z $stopped ]] || return 0
  wineserver -p >/dev/null 2>&1
  wine "$system\cmd.exe" /c exit >/dev/null 2>&1
  "$(dirname "$0")/no-real-com-ports.sh" "$prefix" "$ports"
}

# What the prefix was last prepared for: a prefix prepared already for the
# same folder only needs starting.
prepared_for="$prefix/tavrel-prepared-for"
if [[ -f "$prefix/system.reg" && $(cat "$prepared_for" 2>/dev/null) == "$ports" ]]; then
  start_wine
  exit 0
fi
if [[ -n $only_start ]]; then
  echo "prepare-prefix.sh: $prefix is not prepared for $ports" >&2
  exit 1
fi
rm -f "$prepared_for"
if [[ ! -f "$prefix/system.reg" ]]; then
  wine "$system\wineboot.exe" -i >/dev/null 2>&1
fi
wine "$system\reg.exe" add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
for n in 1 2 3 5; do
  wine "$system\reg.exe" add 'HKLM\Software\Wine\Ports' /v "COM$n" /d "$ports/com$n" /f >/dev/null 2>&1
done
# Wine builds its device links when its server starts: restart it so the
# mapping above is in force for every program the tests run (stopping it
# also writes the registry out).
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
start_wine
echo "$ports" >"$prepared_for"


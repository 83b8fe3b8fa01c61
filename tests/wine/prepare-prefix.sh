#!/usr/bin/env bash
# Makes the private Wine prefix the Windows tests run in, never the user's,
# and starts a persistent wineserver for it (or every program waits 3 s).
#   prepare-prefix.sh PREFIX PORTS_DIR
# COM1..COM3 are mapped to PORTS_DIR/com1..com3, and COM5 (a port beyond the
# buttons, for the port menu) to PORTS_DIR/com5, which the tests point at
# pseudo-terminals; unmapped, Wine would map them to /dev/ttyS*, which may be
# the machine's console. Windows stay unmanaged, so no window manager is needed.
set -euo pipefail
prefix=$(realpath -m "$1")
ports=$(realpath -m "$2")
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$ports"
for n in 1 2 3 5; do ln -sfn /nonexistent/tavrel-wine-port "$ports/com$n"; done

if [[ ! -f "$prefix/system.reg" ]]; then
  wine wineboot -i >/dev/null 2>&1
fi
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
for n in 1 2 3 5; do
  wine reg add 'HKLM\Software\Wine\Ports' /v "COM$n" /d "$ports/com$n" /f >/dev/null 2>&1
done
# Wine builds its device links when its server starts: restart it so the
# mapping above is in force for every program the tests run.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineserver -p >/dev/null 2>&1
wine cmd /c exit >/dev/null 2>&1


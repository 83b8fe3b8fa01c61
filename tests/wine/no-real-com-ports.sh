#!/usr/bin/env bash
# Leaves no COM port of a started Wine prefix leading to a device of the
# machine. Wine's server, as it starts, gives every serial device it finds
# (/dev/ttyS*, often the machine's console; /dev/ttyUSB*) a COM number the
# prefix's registry leaves free, COM4 first, and no registry can name them
# all: each such link is pointed at PORTS_DIR/none, which leads nowhere, so
# that no case can reach a real port even outside the test command's private
# namespace. Fails if one still leads elsewhere. Run after every start of the
# prefix's server.
#   no-real-com-ports.sh PREFIX PORTS_DIR
set -euo pipefail
prefix=$1 ports=$2
ln -sfn /nonexistent/tavrel-wine-port "$ports/none"
for link in "$prefix"/dosdevices/com*; do
  [[ -L $link ]] || continue
  [[ $(readlink "$link") == "$ports"/* ]] || ln -sfn "$ports/none" "$link"
done
for link in "$prefix"/dosdevices/com*; do
  [[ ! -L $link || $(readlink "$link") == "$ports"/* ]] ||
    { echo "no-real-com-ports.sh: $(basename "$link") leads to $(readlink "$link")" >&2; exit 1; }
done

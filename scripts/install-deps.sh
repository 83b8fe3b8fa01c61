#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing.
#   install-deps.sh run|test
set -euo pipefail

common=(build-essential cmake gettext libfltk1.3-dev fonts-liberation)
case "${1:-}" in
  run)  wanted=("${common[@]}") ;;
  # fonts-wine: Wine's own fonts, only recommended by its library; without
  # them Wine 10 draws the title bar's buttons as letters ("0 1 r").
  test) wanted=("${common[@]}" ninja-build libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils
                g++-mingw-w64-x86-64 wine wine64 fonts-wine
                lintian desktop-file-utils appstream unzip nsis socat x11-apps netpbm file
                tesseract-ocr tesseract-ocr-fra tesseract-ocr-deu tesseract-ocr-spa locales openbox tmux) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

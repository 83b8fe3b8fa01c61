#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing.
#   install-deps.sh run|test
set -euo pipefail

common=(build-essential cmake gettext libfltk1.3-dev fonts-liberation)
case "${1:-}" in
  run)  wanted=("${common[@]}") ;;
  # fonts-wine (with Wine below): Wine's own fonts, only recommended by its
  # library; without them Wine 10 draws the title bar's buttons as letters.
  test) wanted=("${common[@]}" ninja-build libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils
                lintian devscripts desktop-file-utils appstream unzip socat x11-apps netpbm file
                tesseract-ocr tesseract-ocr-fra tesseract-ocr-deu tesseract-ocr-spa locales openbox tmux)
        # The Windows build and its checks: Wine runs the Windows program only
        # on an x86-64 machine, so elsewhere (an arm64 board) the tests skip
        # them and nothing of theirs is installed. The 32-bit program and the
        # installer run under another Wine, in a Debian unstable system that
        # debootstrap makes (tests/wine/wow64/); 7zip reads the installer.
        if [[ $(uname -m) == x86_64 ]]; then
          wanted+=(g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 fonts-wine nsis debootstrap 7zip)
          # The virtual PC with real serial hardware (tests/hardware/): QEMU,
          # and what its initramfs is made of beside Debian's own kernel.
          wanted+=(qemu-system-x86 busybox-static kmod cpio)
        fi ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

# The arm64 build beside it, on an amd64 machine: the cross compiler, the
# arm64 libraries dpkg holds beside the machine's own, and the emulator its
# tests run under.
if [[ ${1:-} == test && $(dpkg --print-architecture) == amd64 ]]; then
  wanted+=(g++-aarch64-linux-gnu qemu-user-static libfltk1.3-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64)
fi

missing=()
for package in "${wanted[@]}"; do
  # A name without an architecture means this machine's own (or "all"),
  # whatever other architectures dpkg holds it for.
  [[ $package == *:* ]] && wanted_architectures="${package#*:}" || wanted_architectures="$(dpkg --print-architecture) all"
  installed=$(dpkg-query -W -f='${Status} ${Architecture}\n' "${package%%:*}" 2>/dev/null || true)
  found=false
  for architecture in $wanted_architectures; do
    grep -qx "install ok installed $architecture" <<<"$installed" && found=true
  done
  $found || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
if [[ " ${missing[*]}" == *:arm64* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${as_root[@]}" dpkg --add-architecture arm64
fi
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

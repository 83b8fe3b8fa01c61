#!/usr/bin/env bash
# Makes the Debian unstable system whose Wine runs 32-bit Windows programs
# in its new WoW64 mode, with no 32-bit Linux library at all (this kind of
# machine's kernel may refuse 32-bit Linux programs, and Wine's old 32-bit
# side then breaks the 64-bit one too). It is kept outside the source tree,
# so that a second run on the same machine reuses it, and made afresh when
# it is missing or its Wine no longer answers.
#   sid-system.sh DIR
# Prints nothing on success but a line saying whether it was made or reused;
# on failure, why, with status 1. Needs root (debootstrap, chroot).
set -euo pipefail
dir=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)

usable() {
  [[ -x $dir/usr/bin/wine && -f $dir/tavrel-sid-ready ]] &&
    "$here/wine" --version >/dev/null 2>&1
}

# Its Wine runs in a mount namespace of its own (wine, beside this file):
# that needs root, and a root that is a mount point (not so in a plain chroot).
if [[ $(id -u) != 0 ]]; then
  echo "the unstable system needs root, to be made and to run its Wine" >&2
  exit 1
fi
if ! refusal=$(unshare -m --propagation private true 2>&1); then
  echo "its Wine cannot run in a mount namespace of its own: ${refusal:-unshare failed}" >&2
  exit 1
fi
export TAVREL_SID_SYSTEM=$dir
if usable; then
  echo "the unstable system with Wine in $dir: reused ($("$here/wine" --version 2>/dev/null))"
  exit 0
fi
command -v debootstrap >/dev/null || { echo "debootstrap is missing" >&2; exit 1; }
started=$SECONDS
rm -rf "$dir"
mkdir -p "$(dirname "$dir")"
# Made beside its place and moved there whole, so that a run cut short
# leaves nothing that looks usable.
work="$dir.making"
rm -rf "$work"
log="$(dirname "$dir")/sid-system.log"
if ! debootstrap --variant=minbase sid "$work" >"$log" 2>&1; then
  tail -5 "$log" >&2
  echo "debootstrap of Debian unstable failed (log: $log)" >&2
  exit 1
fi
# Inside, apt and dpkg need the kernel's file systems; the system's own
# policy keeps services from starting there. Its lists are taken even when
# their release file says it has expired (signed as ever): unstable's is
# good for a week, and a machine whose clock runs ahead of the archive's
# copy would otherwise get no Wine at all.
printf '#!/bin/sh\nexit 101\n' >"$work/usr/sbin/policy-rc.d"
chmod 0755 "$work/usr/sbin/policy-rc.d"
install_in_sid() {
  unshare -m --propagation private bash -c '
    set -e
    for fs in proc sys dev; do mount --rbind "/$fs" "$0/$fs"; done
    cp /etc/resolv.conf "$0/etc/resolv.conf" 2>/dev/null || true
    chroot "$0" apt-get update -q -o Acquire::Check-Valid-Until=false
    DEBIAN_FRONTEND=noninteractive chroot "$0" apt-get install -y -q --no-install-recommends "$@"
    chroot "$0" apt-get clean' "$work" "$@"
}
# wine64's library carries the 32-bit Windows side (i386-windows); fonts-wine
# draws the title bars' buttons; locales gives localedef its sources, for the
# languages the tests choose through real locales.
if ! install_in_sid wine wine64 fonts-wine locales >>"$log" 2>&1; then
  tail -5 "$log" >&2
  echo "installing Wine in Debian unstable failed (log: $log)" >&2
  exit 1
fi
compgen -G "$work/usr/lib/*/wine/i386-windows" >/dev/null ||
  { echo "Debian unstable's Wine has no 32-bit Windows side (i386-windows)" >&2; exit 1; }
touch "$work/tavrel-sid-ready"
mv "$work" "$dir"
usable || { echo "Wine in $dir does not answer" >&2; exit 1; }
echo "the unstable system with Wine in $dir: made in $(( SECONDS - started )) s ($("$here/wine" --version 2>/dev/null))"

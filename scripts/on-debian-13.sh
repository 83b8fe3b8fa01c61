#!/usr/bin/env bash
# Tries the README's test command (or any other command) in a fresh
# Debian 13 ("trixie") system made with debootstrap, from a fresh clone of
# this repository's main branch, as on an owner's new machine. Needs root.
#   scripts/on-debian-13.sh DIR [COMMAND...]    (default: ./scripts/test.sh)
# DIR is made with debootstrap when it does not hold a system yet, and kept
# for the next try. The system's root is bound onto itself so that it is a
# mount point of its own, as the tests' private mount namespace needs.
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 DIR [COMMAND...]" >&2; exit 2; }
[[ $(id -u) == 0 ]] || { echo "$0: needs root (debootstrap, mount, chroot)" >&2; exit 2; }
root=$(realpath -m "$1")
shift
command=("$@")
[[ ${#command[@]} -gt 0 ]] || command=(./scripts/test.sh)
repository=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)

if [[ ! -x $root/usr/bin/apt-get ]]; then
  command -v debootstrap >/dev/null || apt-get install -y -q debootstrap
  debootstrap --variant=minbase --include=ca-certificates,git,sudo trixie "$root" http://deb.debian.org/debian
fi

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
}
trap cleanup EXIT
mount_here() {  # mount_here TARGET MOUNT-ARGS...
  local target=$1
  shift
  mount "$@" "$target"
  mounted+=("$target")
}
mount_here "$root" --bind "$root"
mount_here "$root/proc" -t proc proc
mount_here "$root/sys" --rbind /sys
mount_here "$root/dev" --rbind /dev
mount --make-rslave "$root/sys"
mount --make-rslave "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"

rm -rf "$root/root/tavrel"
git clone -q --branch main "$repository" "$root/root/tavrel"
started=$SECONDS
status=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  TERM="${TERM:-dumb}" bash -c 'cd /root/tavrel && "$@"' on-debian-13 "${command[@]}" || status=$?
echo "on Debian $(cat "$root/etc/debian_version"): '${command[*]}' ended with status $status after $((SECONDS - started)) s"
exit "$status"

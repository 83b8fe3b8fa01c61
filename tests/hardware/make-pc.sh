#!/usr/bin/env bash
# Makes what the virtual PC of the hardware tests boots: Debian's own kernel
# (fetched as its package and unpacked, never installed) and an initramfs of
# busybox and that kernel's modules for the PC's devices (the xHCI host and
# the FTDI adapter's driver, virtio and 9p for the host's root). The 16550's
# 8250 driver is built into the kernel. Kept in CACHE_DIR, outside the tree,
# reused while whole and made by these very scripts, made again when
# missing, broken or made otherwise.
#   make-pc.sh CACHE_DIR
# CACHE_DIR then holds vmlinuz, initrd.img and ready (the kernel's version
# and the scripts' checksum).
set -euo pipefail
cache=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)

made_by=$(cat "$here/make-pc.sh" "$here/pc-init.sh" | sha256sum | cut -d' ' -f1)
if [[ -s $cache/vmlinuz && -s $cache/initrd.img && $(sed -n 2p "$cache/ready" 2>/dev/null) == "$made_by" ]] &&
   gzip -t "$cache/initrd.img" 2>/dev/null; then
  echo "the virtual PC's kernel and initramfs in $cache: reused ($(head -n 1 "$cache/ready"))"
  exit 0
fi
for tool in apt-get dpkg-deb depmod modprobe cpio; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
[[ -x /bin/busybox ]] && busybox_static=$(file -L /bin/busybox) || busybox_static=
[[ $busybox_static == *statically* ]] || { echo "a static busybox (busybox-static) is missing" >&2; exit 1; }

started=$SECONDS
rm -rf "$cache"
work="$cache.making"
rm -rf "$work"
mkdir -p "$work/deb"
# The kernel the metapackage names today.
package=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/ { print $2; exit }')
[[ -n $package ]] || { echo "no Debian kernel package to be had (apt-cache depends linux-image-amd64)" >&2; exit 1; }
if ! (cd "$work/deb" && apt-get download "$package" >"$work/download.log" 2>&1); then
  tail -3 "$work/download.log" >&2
  echo "could not fetch $package" >&2
  exit 1
fi
dpkg-deb -x "$work"/deb/*.deb "$work/kernel"
# Debian 13's kernel keeps its modules in /usr/lib/modules, 12's in
# /lib/modules: depmod and modprobe find them under either.
if [[ ! -d $work/kernel/lib/modules && -d $work/kernel/usr/lib/modules ]]; then
  ln -s usr/lib "$work/kernel/lib"
fi
version=$(ls "$work/kernel/lib/modules")
depmod -b "$work/kernel" "$version"

# The initramfs: busybox, the modules in the order they load, and the init.
root="$work/initramfs"
mkdir -p "$root"/{bin,dev,proc,sys,tmp,host,modules}
cp /bin/busybox "$root/bin/busybox"
: >"$root/modules/order"
for module in xhci_pci ftdi_sio virtio_pci virtio_console 9pnet_virtio 9p; do
  modprobe --show-depends -d "$work/kernel" -S "$version" "$module" | awk '$1 == "insmod" { print $2 }'
done | awk '!seen[$0]++' | while read -r file; do
  cp "$file" "$root/modules/"
  basename "$file" >>"$root/modules/order"
done
cp "$here/pc-init.sh" "$root/init"
chmod 0755 "$root/init" "$root/bin/busybox"
(cd "$root" && find . | LC_ALL=C sort | cpio --quiet -o -H newc -R 0:0 | gzip -1) >"$work/initrd.img"
mkdir -p "$cache"
cp "$work/kernel/boot/vmlinuz-$version" "$cache/vmlinuz"
cp "$work/initrd.img" "$cache/initrd.img"
printf '%s\n%s\n' "$version" "$made_by" >"$cache/ready"
rm -rf "$work"
echo "the virtual PC's kernel and initramfs in $cache: made in $(( SECONDS - started )) s ($version)"

#!/bin/busybox sh
# The virtual PC's first process (the initramfs's /init, put there by
# make-pc.sh): loads the drivers, mounts the host's root read-only over 9p
# at /host with this PC's own /dev, /proc and /sys inside it, and then takes
# the tests' commands, one shell line at a time, from the virtio port
# "agent", answering each with its output and a line "@@END <status>".
# The kernel's messages go to the console (ttyS0) until then, and no more
# once the commands begin: its UARTs' traffic is then the tests' alone.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
for module in $(cat /modules/order); do
  insmod "/modules/$module" || echo "pc-init: $module did not load"
done
mount -t 9p -o trans=virtio,version=9p2000.L,ro hostroot /host || echo "pc-init: no host root"
# Only these are the PC's own: the host's /tmp and the rest stay as they
# are, for a build tree may be anywhere there.
for fs in dev proc sys; do mount --bind "/$fs" "/host/$fs"; done
# The adapter's node comes as its driver binds, with no udev to make it.
for _ in $(seq 100); do
  [ -e /dev/ttyUSB0 ] && break
  sleep 0.1
done
for _ in $(seq 100); do
  [ -e /dev/vport0p1 ] || [ -e /dev/vport1p1 ] && break
  sleep 0.1
done
agent=$(ls /dev/vport*p1 | head -n 1)
echo "pc-init: ready, commands from $agent"
dmesg -n 1
# A read from the port finds its end until the host has connected to it.
while :; do
  sh 0<>"$agent" 1>&0 2>&0
  sleep 0.2
done

#!/bin/sh
# Gives every member of a .deb (an ar archive) the mode 100644. CPack writes
# each member with the mode its scratch file got from the builder's umask, so
# without this a builder with umask 002 makes another package than one with
# 022. Only the mode fields change; names, times and contents stay as they are.
#   deb-member-modes.sh DEB
set -eu
deb=$1
[ "$(head -c 8 "$deb")" = '!<arch>' ] || { echo "$deb is not an ar archive" >&2; exit 1; }
length=$(stat -c %s "$deb")
# After the 8-byte magic, each member: a 60-byte header (name 16, time 12,
# owner 6, group 6, mode 8, size 10, end 2), then its data, padded to even.
header=8
while [ "$header" -lt "$length" ]; do
    size=$(dd if="$deb" bs=1 skip=$((header + 48)) count=10 2>/dev/null | tr -d ' ')
    printf '%-8s' 100644 | dd of="$deb" bs=1 seek=$((header + 40)) conv=notrunc 2>/dev/null
    header=$((header + 60 + size + size % 2))
done

#!/usr/bin/env bash
# Regenerates the icon files from tavrel.svg: the PNGs that are installed into
# the hicolor theme, and the Windows icon tavrel.ico. Their output is committed,
# so that building needs neither tool; run this after changing the SVG, and
# then make the window icons' raw pixels from the new PNGs, committed beside
# them too (window/fltk/CMakeLists.txt):
#   cmake --build <dir> --target tavrel-icon-pixels
# Needs rsvg-convert (Debian librsvg2-bin) and icotool (Debian icoutils).
set -euo pipefail
cd "$(dirname "$0")"
sizes=(16 24 32 48 64 128 256)
ico_sizes=(16 32 48)   # and 256, stored as PNG inside the .ico

for size in "${sizes[@]}"; do
    mkdir -p "icons/${size}x${size}"
    rsvg-convert --width "$size" --height "$size" tavrel.svg -o "icons/${size}x${size}/tavrel.png"
done

ico_images=()
for size in "${ico_sizes[@]}"; do ico_images+=("icons/${size}x${size}/tavrel.png"); done
icotool --create --output tavrel.ico "${ico_images[@]}" --raw icons/256x256/tavrel.png
icotool --list tavrel.ico

#!/usr/bin/env bash
# Builds the Debian package from a configured and built Linux tree with CPack
# and checks it: the files it holds, its dependencies, the desktop entry and
# the AppStream metainfo, lintian (errors fail), and the packaged program's
# --version with no display.
#   check-deb.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $build/CMakeCache.txt"
deb="$build/tavrel_${version}_$(dpkg --print-architecture).deb"
app_id=io.github.tavrel.Tavrel

rm -f "$deb"
(cd "$build" && cpack -G DEB >/dev/null)
[[ -f $deb ]] || fail "cpack made no $deb"
echo "built $(basename "$deb")"

# What the package holds.
dpkg-deb --contents "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$scratch/contents"
expected=(
    /usr/bin/tavrel
    "/usr/share/applications/$app_id.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml"
    /usr/share/man/man1/tavrel.1.gz
    /usr/share/doc/tavrel/README.md
    /usr/share/doc/tavrel/copyright
    /usr/share/doc/tavrel/changelog.gz
    /usr/share/icons/hicolor/scalable/apps/tavrel.svg
)
for size in 16 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/tavrel.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$scratch/contents" || fail "the package lacks $path"
done

# Its fields: dependencies found by dpkg-shlibdeps, not written by hand.
[[ $(dpkg-deb --field "$deb" Version) == "$version" ]] || fail "package version is not $version"
[[ $(dpkg-deb --field "$deb" Section) == utils ]] || fail "package section is not utils"
[[ $(dpkg-deb --field "$deb" Depends) == *libfltk1.3* ]] || fail "Depends lacks the FLTK library"

# Its files, unpacked into a scratch root.
root="$scratch/root"
dpkg-deb --extract "$deb" "$root"
# (Captured first: grep -q ending a pipe early would break it under pipefail.)
sections=$(readelf --sections "$root/usr/bin/tavrel")
[[ $sections != *.symtab* ]] || fail "the packaged program is not stripped"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
gzip --test "$root/usr/share/man/man1/tavrel.1.gz"

# lintian: errors fail the check; warnings and notes are shown.
lintian_status=0
lintian --fail-on error --display-info "$deb" >"$scratch/lintian" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$scratch/lintian" || true
[[ $lintian_status -eq 0 ]] || fail "lintian reports errors"

answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/tavrel" --version)
[[ $answer == "tavrel $version" ]] || fail "packaged tavrel --version says '$answer'"

echo "package checks passed: $(basename "$deb")"

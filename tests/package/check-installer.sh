#!/usr/bin/env bash
# Builds the Windows installer from a configured and built cross tree with
# CPack and checks it under Wine, in a private prefix made afresh (never the
# user's) inside a private X server:
#   - it is a 64-bit Windows program;
#   - run silently (/S) it puts tavrel.exe, its papers, the uninstaller and
#     the Start-menu shortcut in place and registers the uninstaller with
#     the name, version, icon and publisher;
#   - run over an earlier version it removes that version first: nothing of
#     the earlier one is left, and one entry is registered, the new one;
#   - the registered uninstaller, run silently, removes it all.
# The earlier version is the same build packed as 0.9.0 with one more file.
#   check-installer.sh WINDOWS_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z ${TAVREL_INSTALLER_CHECK_IN_X:-} ]]; then
    exec env TAVREL_INSTALLER_CHECK_IN_X=1 \
        xvfb-run --auto-servernum --server-args="-noreset -screen 0 1024x768x24" "$0" "$@"
fi
build=$(realpath "$1")
scratch=$(mktemp -d)
export WINEPREFIX="$build/wineprefix-installer" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$scratch" "$WINEPREFIX"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $build/CMakeCache.txt"
installer="$build/tavrel-$version-win64-setup.exe"
earlier_version=0.9.0
earlier="$scratch/earlier/tavrel-$earlier_version-win64-setup.exe"

rm -f "$installer"
(cd "$build" && cpack -G NSIS >/dev/null)
[[ -f $installer ]] || fail "cpack made no $installer"
mkdir -p "$scratch/earlier-only"
echo "left by the earlier version" >"$scratch/earlier-only/earlier-only.txt"
(cd "$build" && cpack -G NSIS -B "$scratch/earlier" \
    -D CPACK_PACKAGE_VERSION=$earlier_version -D CPACK_PACKAGE_VERSION_MAJOR=0 \
    -D CPACK_PACKAGE_VERSION_MINOR=9 -D CPACK_PACKAGE_VERSION_PATCH=0 \
    -D CPACK_PACKAGE_FILE_NAME=tavrel-$earlier_version-win64 \
    -D "CPACK_INSTALLED_DIRECTORIES=$scratch/earlier-only;." >/dev/null)
[[ -f $earlier ]] || fail "cpack made no $earlier"
echo "built $(basename "$installer") and, as an earlier version, $(basename "$earlier")"

headers=$(x86_64-w64-mingw32-objdump --file-headers "$installer")
grep -q 'file format pei-x86-64' <<<"$headers" || fail "the installer is not a 64-bit Windows program"

rm -rf "$WINEPREFIX"
"$here/../wine/prepare-prefix.sh" "$WINEPREFIX" "$build/wine-ports-installer"

folder="$WINEPREFIX/drive_c/Program Files/Tavrel"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tavrel.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# registered NAME: the value NAME of Tavrel's uninstall entry, empty if none.
registered() {
    wine reg query "$uninstall_key\\Tavrel" /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v name="$1" '$1 == name { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print }'
}

# expect_installed VERSION FILE...: what a silent install of VERSION leaves.
expect_installed() {
    local expected_version=$1
    shift
    (cd "$folder" && ls -1) | sort >"$scratch/installed"
    printf '%s\n' "$@" | sort >"$scratch/expected"
    diff -u "$scratch/expected" "$scratch/installed" || fail "Program Files\\Tavrel holds other files than expected"
    [[ -f $shortcut ]] || fail "no Start-menu shortcut Tavrel.lnk"
    grep -qa 'Program Files\\Tavrel\\tavrel.exe' "$shortcut" || fail "the shortcut does not lead to tavrel.exe"
    local name value
    while IFS='|' read -r name value; do
        [[ $(registered "$name") == "$value" ]] ||
            fail "uninstall entry: $name is '$(registered "$name")', expected '$value'"
    done <<EOT
DisplayName|Tavrel
DisplayVersion|$expected_version
DisplayIcon|C:\\Program Files\\Tavrel\\tavrel.exe,0
Publisher|The Tavrel developers
InstallLocation|C:\\Program Files\\Tavrel
UninstallString|"C:\\Program Files\\Tavrel\\Uninstall.exe"
QuietUninstallString|"C:\\Program Files\\Tavrel\\Uninstall.exe" /S
EOT
    local entries
    entries=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r' | grep -ci 'tavrel' || true)
    [[ $entries -eq 1 ]] || fail "$entries uninstall entries name Tavrel, expected one"
}

wine "$earlier" /S || fail "the earlier installer ended with status $?"
expect_installed $earlier_version LICENSE.txt README.txt Uninstall.exe tavrel.exe earlier-only.txt
echo "installed $earlier_version: files, shortcut and uninstall entry in place"

wine "$installer" /S || fail "the installer ended with status $?"
expect_installed "$version" LICENSE.txt README.txt Uninstall.exe tavrel.exe
echo "installed $version over $earlier_version: the earlier version is gone, one entry is registered"
answer=$(wine "$folder/tavrel.exe" --version | tr -d '\r')
[[ $answer == "tavrel $version" ]] || fail "the installed tavrel.exe --version says '$answer'"

# The uninstaller hands over to a copy of itself and returns at once; wait for
# the copy to finish its work (the bound only keeps a stuck run from hanging).
wine "$(registered UninstallString | tr -d '"')" /S || fail "the uninstaller ended with status $?"
for _ in $(seq 120); do
    [[ -e $folder || -e $shortcut || -n $(registered DisplayName) ]] || break
    sleep 1
done
[[ ! -e $folder ]] || fail "Program Files\\Tavrel is still there after uninstalling: $(ls "$folder")"
[[ ! -e $shortcut ]] || fail "the shortcut is still there after uninstalling"
[[ -z $(registered DisplayName) ]] || fail "the uninstall entry is still registered"
echo "uninstalled: files, shortcut and uninstall entry removed"

echo "installer checks passed: $(basename "$installer")"

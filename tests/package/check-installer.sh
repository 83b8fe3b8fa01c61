#!/usr/bin/env bash
# Builds the Windows installer from the configured and built 32-bit cross
# tree (given the 64-bit tree's program) with CPack and checks it under a
# Wine that runs 32-bit programs in a 64-bit prefix (tests/wine/wow64/, as
# on 64-bit Windows), in a private prefix made afresh (never the user's)
# inside a private X server:
#   - it is a 32-bit Windows program, two builds of it with SOURCE_DATE_EPOCH
#     set are the same byte for byte, and it carries both programs, each as
#     its tree built it;
#   - run silently (/S) it puts the 64-bit tavrel.exe, its papers, the
#     uninstaller and the Start-menu shortcut in place, registers the
#     uninstaller with the name, version, icon and publisher, and tavrel.exe
#     under App Paths, so that the README's console recipe
#     ("start /wait tavrel ...") works from another folder;
#   - run over an installation of the 64-bit installer 1.0.0 shipped it
#     removes that version first: nothing of the earlier one is left, and
#     one entry is registered, the new one;
#   - the registered uninstaller, run silently, removes it all, App Paths
#     included;
#   - while Tavrel runs from the folder, nothing changes (files, shortcut,
#     entry): a silent upgrade and a silent uninstall end with status 2; the
#     installer, interactive, asks in French to close Tavrel and, cancelled,
#     ends with 1 (an aborted upgrade); so does the uninstaller, in Spanish;
#     the earlier version is then still removable: the next upgrade removes it;
#   - the first page is a welcome page in the system's display language;
#   - Apps and Features is given the size of every installed file;
#   - an older version over a newer one asks first (German, No keeps the newer
#     one) and silently goes ahead.
# The earlier versions are this tree's files packed as 0.9.0 with one more
# file: by the 64-bit installer 1.0.0 shipped (its template from the
# repository's history), and by this one.
# Every Tavrel started here has its com1..com3 pointed at paths that do not
# exist, and none is ever asked to erase. Boxes are read back with the build's
# tests/window_texts.exe.
# What only a real 32-bit Windows can show is its branch of the installer: a
# 64-bit Wine runs every 32-bit program as under 64-bit Windows.
#   check-installer.sh WINDOWS_32_BIT_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z ${TAVREL_INSTALLER_CHECK_IN_X:-} ]]; then
    exec env TAVREL_INSTALLER_CHECK_IN_X=1 "$here/../e2e/own-x-server.sh" 1024x768 "$0" "$@"
fi
build=$(realpath "$1")
scratch=$(mktemp -d)
source "$here/../wine/runtime-dir.sh"
wine_runtime_dir "$scratch/runtime"
export WINEPREFIX="$build/wineprefix-installer" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's own programs go by their full paths: named bare, Wine looks them up
# through its start.exe, which now and then fails on a busy machine
# ("ShellExecuteEx failed: Internal error").
reg='C:\windows\system32\reg.exe' cmd='C:\windows\system32\cmd.exe'
export TAVREL_COM1=/nonexistent/tavrel-com1 TAVREL_COM2=/nonexistent/tavrel-com2 TAVREL_COM3=/nonexistent/tavrel-com3
window_texts="$build/tests/window_texts.exe"
tavrel_pid=
cleanup() {
    [[ -z $tavrel_pid ]] || kill "$tavrel_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$scratch" "$WINEPREFIX"
}
# A step that fails ends the check: say which, since most keep Wine quiet.
trap 'exit_status=$?; ((exit_status == 0)) ||
      [[ $BASH_COMMAND == exit* ]] || echo "check-installer.sh: failed (status $exit_status): $BASH_COMMAND" >&2; cleanup' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -f $window_texts ]] || fail "no $window_texts: build the cross tree's tests first"

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cached CMAKE_PROJECT_VERSION)
[[ -n $version ]] || fail "no project version in $build/CMakeCache.txt"
win64_program=$(cached TAVREL_WIN64_PROGRAM)
[[ -f $win64_program ]] || fail "the tree was not given the 64-bit program (TAVREL_WIN64_PROGRAM)"
installer="$build/tavrel-$version-setup.exe"
earlier_version=0.9.0
earlier="$scratch/earlier/tavrel-$earlier_version-setup.exe"
released="$scratch/released/tavrel-$earlier_version-setup.exe"

# Two builds with the same SOURCE_DATE_EPOCH, the second from files written
# again a second later: the same installer.
export SOURCE_DATE_EPOCH=1767225600
rm -f "$installer"
(cd "$build" && cpack -G NSIS >/dev/null)
[[ -f $installer ]] || fail "cpack made no $installer"
mv "$installer" "$scratch/first-build.exe"
sleep 1
touch "$build/tavrel.exe"
(cd "$build" && cpack -G NSIS >/dev/null)
cmp -s "$scratch/first-build.exe" "$installer" || fail "two builds of the installer differ"
echo "two builds of $(basename "$installer") with SOURCE_DATE_EPOCH set are the same byte for byte"

# packed_as_earlier DIR [CPACK_ARGUMENTS...]: this tree's files and one more,
# packed as version 0.9.0 in DIR/tavrel-0.9.0-setup.exe.
mkdir -p "$scratch/earlier-only"
echo "left by the earlier version" >"$scratch/earlier-only/earlier-only.txt"
packed_as_earlier() {
    local dir=$1
    shift
    (cd "$build" && cpack -G NSIS -B "$dir" \
        -D CPACK_PACKAGE_VERSION=$earlier_version -D CPACK_PACKAGE_VERSION_MAJOR=0 \
        -D CPACK_PACKAGE_VERSION_MINOR=9 -D CPACK_PACKAGE_VERSION_PATCH=0 \
        -D CPACK_PACKAGE_FILE_NAME="tavrel-$earlier_version" \
        -D "CPACK_INSTALLED_DIRECTORIES=$scratch/earlier-only;." "$@" >/dev/null)
    [[ -f $dir/tavrel-$earlier_version-setup.exe ]] || fail "cpack made no $dir/tavrel-$earlier_version-setup.exe"
}
packed_as_earlier "$scratch/earlier"
# The installer owners of 1.0.0 have installed with: 64-bit, from the
# template it was made from then.
released_template=bc62cb1da181b9ad3543acb98d1d575d6de83f48:packaging/windows/NSIS.template.in
mkdir -p "$scratch/released-template"
git -C "$here/../.." show "$released_template" >"$scratch/released-template/NSIS.template.in" ||
    fail "the 1.0.0 installer's template ($released_template) needs the repository's history"
packed_as_earlier "$scratch/released" -D "CPACK_MODULE_PATH=$scratch/released-template"
echo "built $(basename "$installer") and, as earlier versions, $(basename "$earlier") with it and with 1.0.0's installer"

i686-w64-mingw32-objdump --file-headers "$installer" | grep -q 'file format pei-i386' ||
    fail "the installer is not a 32-bit Windows program"
x86_64-w64-mingw32-objdump --file-headers "$released" | grep -q 'file format pei-x86-64' ||
    fail "1.0.0's installer, as made here, is not the 64-bit program it was"

# Both programs, stripped as for the installer (the date in their headers is
# SOURCE_DATE_EPOCH's): the one it installs on 64-bit Windows is checked once
# installed below.
x86_64-w64-mingw32-strip -o "$scratch/tavrel-win64.exe" "$win64_program"
i686-w64-mingw32-strip -o "$scratch/tavrel-win32.exe" "$build/tavrel.exe"
# 7-Zip reads NSIS installers; Debian 12 names it 7zz, 13 7z.
seven_zip=$(command -v 7zz || command -v 7z) || fail "7-Zip (Debian's 7zip) is missing"
"$seven_zip" x -aou -o"$scratch/carried" "$installer" >/dev/null
carried=$(find "$scratch/carried" -name 'tavrel*.exe' | sort)
[[ $(wc -l <<<"$carried") -eq 2 ]] || fail "the installer carries other programs than two: $carried"
for kind in win32 win64; do
    found=false
    for program in $carried; do cmp -s "$program" "$scratch/tavrel-$kind.exe" && found=true; done
    $found || fail "the installer does not carry the $kind program as its tree built it"
done
echo "the installer is a 32-bit program and carries the 32-bit and the 64-bit tavrel.exe"

rm -rf "$WINEPREFIX"
"$here/../wine/prepare-prefix.sh" "$WINEPREFIX" "$build/wine-ports-installer"

folder="$WINEPREFIX/drive_c/Program Files/Tavrel"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tavrel.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
app_paths_key='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\tavrel.exe'

# value KEY NAME: the value NAME of the key KEY, empty if none; NAME
# "(Default)" is the key's default value.
value() {
    local option=(/v "$2")
    [[ $2 == "(Default)" ]] && option=(/ve)
    wine "$reg" query "$1" "${option[@]}" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print }'
}

# registered NAME: the value NAME of Tavrel's uninstall entry, empty if none.
registered() { value "$uninstall_key\\Tavrel" "$1"; }

# expect_installed VERSION FILE...: what a silent install of VERSION leaves.
expect_installed() {
    local expected_version=$1
    shift
    (cd "$folder" && ls -1) | sort >"$scratch/installed"
    printf '%s\n' "$@" | sort >"$scratch/expected"
    diff -u "$scratch/expected" "$scratch/installed" || fail "Program Files\\Tavrel holds other files than expected"
    [[ -f $shortcut ]] || fail "no Start-menu shortcut Tavrel.lnk"
    grep -qa 'Program Files\\Tavrel\\tavrel.exe' "$shortcut" || fail "the shortcut does not lead to tavrel.exe"
    local name value actual
    while IFS='|' read -r name value; do
        actual=$(registered "$name")
        [[ $actual == "$value" ]] || fail "uninstall entry: $name is '$actual', expected '$value'"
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
    entries=$(wine "$reg" query "$uninstall_key" 2>/dev/null | tr -d '\r' | grep -ci 'tavrel' || true)
    [[ $entries -eq 1 ]] || fail "$entries uninstall entries name Tavrel, expected one"
}

# expect_app_path: tavrel.exe registered under App Paths, where "start
# tavrel" finds it from any folder.
expect_app_path() {
    local name expected actual
    while IFS='|' read -r name expected; do
        actual=$(value "$app_paths_key" "$name")
        [[ $actual == "$expected" ]] || fail "App Paths\\tavrel.exe: $name is '$actual', expected '$expected'"
    done <<'EOT'
(Default)|C:\Program Files\Tavrel\tavrel.exe
Path|C:\Program Files\Tavrel
EOT
}

# window_named TITLE: the X window of the visible window titled exactly
# TITLE, if one is up (xdotool's own matching misreads accented titles).
window_named() {
    local id
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && { echo "$id"; return 0; }
    done
    return 1
}

# wait_for_window TITLE: waits until it is up (the bound only keeps a stuck
# run from hanging the check).
wait_for_window() {
    for _ in $(seq 240); do
        window_named "$1" >/dev/null && return 0
        sleep 0.5
    done
    fail "no window '$1' came up"
}

# press KEY TITLE: the key, in the window titled TITLE.
press() {
    xdotool windowfocus --sync "$(window_named "$2")" key "$1"
}

# expect_box TITLE TEXT...: the window shows each TEXT among its controls'.
expect_box() {
    local title=$1 texts
    shift
    # In UTF-8 both ways, whatever locale the check runs in: Wine reads the
    # title and writes the texts in the locale's character set (plain ASCII
    # in the C locale, where Wine 10 finds no "Instalación").
    texts=$(LC_ALL=C.UTF-8 wine "$window_texts" "$title" | tr -d '\r')
    for text in "$@"; do
        grep -qF -- "$text" <<<"$texts" || fail "'$title' does not say '$text'; it says: $texts"
    done
}

# The state an interrupted run must leave as it found: every installed file
# and its content, the shortcut, the uninstall entry.
state() {
    if [[ -d $folder ]]; then (cd "$folder" && sha256sum -- *); fi
    [[ -f $shortcut ]] && echo "shortcut"
    wine "$reg" query "$uninstall_key\\Tavrel" 2>/dev/null | tr -d '\r' | sort
}
expect_unchanged() {
    state >"$scratch/state-after"
    diff -u "$scratch/state-before" "$scratch/state-after" || fail "$1 changed the installation"
}

start_tavrel() {
    wine "$folder/tavrel.exe" &
    tavrel_pid=$!
    wait_for_window Tavrel
}
stop_tavrel() {
    kill "$tavrel_pid"
    wait "$tavrel_pid" || true
    tavrel_pid=
}

# run_batch LINE: LINE run by cmd, for the command lines Wine would quote
# otherwise (_?= must come last and unquoted); its status is the line's.
run_batch() {
    printf '@echo off\r\n%s\r\nexit %%ERRORLEVEL%%\r\n' "$1" >"$WINEPREFIX/drive_c/installer-check.bat"
    wine "$cmd" /c 'C:\installer-check.bat' </dev/null
}

# The first page greets the owner in the system's display language (Spanish
# here); the run is then ended, before it has changed anything.
LANG=es_ES.UTF-8 LC_ALL=es_ES.UTF-8 wine "$installer" &
setup_pid=$!
wait_for_window "Instalación de Tavrel"
expect_box "Instalación de Tavrel" "Bienvenido al Asistente de Instalación de Tavrel"
kill "$setup_pid"
wait "$setup_pid" || true
[[ ! -e $folder ]] || fail "the welcome page left $folder behind"
echo "welcome page shown in Spanish"

wine "$released" /S || fail "1.0.0's installer ended with status $?"
expect_installed $earlier_version LICENSE.txt README.txt Uninstall.exe tavrel.exe earlier-only.txt
echo "installed $earlier_version with 1.0.0's installer: files, shortcut and uninstall entry in place"

# While the earlier version runs, nothing may change.
start_tavrel
state >"$scratch/state-before"
status=0
wine "$installer" /S || status=$?
[[ $status -eq 2 ]] || fail "a silent upgrade while Tavrel runs ended with status $status, expected 2"
expect_unchanged "a silent upgrade while Tavrel runs"
echo "silent upgrade while Tavrel runs: status 2, nothing changed"

status=0
run_batch '"C:\Program Files\Tavrel\Uninstall.exe" /S _?=C:\Program Files\Tavrel' || status=$?
[[ $status -eq 2 ]] || fail "a silent uninstall while Tavrel runs ended with status $status, expected 2"
expect_unchanged "a silent uninstall while Tavrel runs"
echo "silent uninstall while Tavrel runs: status 2, nothing changed"

LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 wine "$installer" &
setup_pid=$!
wait_for_window "Installation de Tavrel"
expect_box "Installation de Tavrel" "Tavrel est ouvert depuis C:\Program Files\Tavrel." "Annuler"
press Escape "Installation de Tavrel"
status=0
wait "$setup_pid" || status=$?
[[ $status -eq 1 ]] || fail "an upgrade cancelled while Tavrel runs ended with status $status, expected 1"
expect_unchanged "an upgrade cancelled while Tavrel runs"
echo "upgrade while Tavrel runs, asked in French and cancelled: status 1, nothing changed"

# The uninstaller hands over to a copy of itself and returns at once; the
# copy asks.
LANG=es_ES.UTF-8 LC_ALL=es_ES.UTF-8 wine "$folder/Uninstall.exe" || fail "the uninstaller ended with status $?"
wait_for_window "Desinstalación de Tavrel"
expect_box "Desinstalación de Tavrel" "Tavrel está abierto desde C:\Program Files\Tavrel." "Cancelar"
press Escape "Desinstalación de Tavrel"
for _ in $(seq 240); do
    pgrep -f 'Un_[A-Z]\.exe' >/dev/null || break
    sleep 0.5
done
! pgrep -f 'Un_[A-Z]\.exe' >/dev/null || fail "the uninstaller's copy did not end"
expect_unchanged "an uninstall cancelled while Tavrel runs"
echo "uninstall while Tavrel runs, asked in Spanish and cancelled: nothing changed"
stop_tavrel

# The earlier version is still whole and removable: the upgrade removes it.
wine "$installer" /S || fail "the installer ended with status $?"
expect_installed "$version" LICENSE.txt README.txt Uninstall.exe tavrel.exe
echo "installed $version over $earlier_version as 1.0.0's installer left it: the earlier version is gone, one entry is registered"
cmp -s "$folder/tavrel.exe" "$scratch/tavrel-win64.exe" || fail "64-bit Windows was not given the 64-bit program"
answer=$(wine "$folder/tavrel.exe" --version | tr -d '\r')
[[ ${answer%%$'\n'*} == "tavrel $version" ]] || fail "the installed tavrel.exe --version says '$answer'"
echo "64-bit Windows was given the 64-bit program"
expect_app_path
# The README's console recipe, from a folder other than Tavrel's own.
"$here/../wine/console-test.sh" --installed "$folder/tavrel.exe" ||
    fail "the console recipe failed with the installed program"

# Apps and Features: every file in the folder, in KiB (each file rounded up
# at most).
bytes=$(cat "$folder"/* | wc -c)
files=$(find "$folder" -type f | wc -l)
size=$(( $(registered EstimatedSize) ))
(( size * 1024 >= bytes - 1023 && size * 1024 <= bytes + files * 1024 )) ||
    fail "EstimatedSize is $size KiB; the installed files hold $bytes bytes"
echo "Apps and Features size: $size KiB for $bytes bytes in $files files"

# Going back a version: asked first (German; Return keeps the default, No),
# and allowed silently.
state >"$scratch/state-before"
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 wine "$earlier" &
setup_pid=$!
wait_for_window "Installation von Tavrel"
expect_box "Installation von Tavrel" "Tavrel $version ist installiert, eine neuere Version als diese, $earlier_version."
press Return "Installation von Tavrel"
status=0
wait "$setup_pid" || status=$?
[[ $status -eq 1 ]] || fail "refusing to go back a version ended with status $status, expected 1"
expect_unchanged "refusing to go back a version"
wine "$earlier" /S || fail "the earlier installer, silently over $version, ended with status $?"
registered_version=$(registered DisplayVersion)
[[ $registered_version == "$earlier_version" ]] || fail "going back silently left $registered_version"
wine "$installer" /S || fail "the installer ended with status $?"
expect_installed "$version" LICENSE.txt README.txt Uninstall.exe tavrel.exe
expect_app_path
echo "an older version over a newer one: asked in German, No kept $version; silently allowed"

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
[[ -z $(value "$app_paths_key" "(Default)") ]] || fail "tavrel.exe is still registered under App Paths"
echo "uninstalled: files, shortcut, uninstall entry and App Paths removed"

echo "installer checks passed: $(basename "$installer")"

#!/usr/bin/env bash
# Builds the Windows zip from a configured and built cross tree (64-bit or
# 32-bit) with CPack and checks that it holds tavrel.exe, README.txt and
# LICENSE.txt in one folder; that the papers are plain text with CR LF line
# ends, the README's Windows sections first; and that the program in it is a
# GUI program for the tree's processor, needing no DLL and no function that
# Windows 7 SP1 lacks (windows-7-imports.txt lists what it may import), with
# its version details and a manifest that runs it as the user who starts it
# on the Windows versions it names.
#   check-zip.sh WINDOWS_BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $build/CMakeCache.txt"
folder=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
case $folder in
    "tavrel-$version-win64") triple=x86_64-w64-mingw32 format=pei-x86-64 ;;
    "tavrel-$version-win32") triple=i686-w64-mingw32 format=pei-i386 ;;
    *) fail "the tree names its zip '$folder', neither tavrel-$version-win64 nor tavrel-$version-win32" ;;
esac
zip="$build/$folder.zip"

rm -f "$zip"
(cd "$build" && cpack -G ZIP >/dev/null)
[[ -f $zip ]] || fail "cpack made no $zip"
echo "built $(basename "$zip")"

unzip -Z1 "$zip" | grep -v '/$' | sort >"$scratch/contents"
printf '%s\n' "$folder/LICENSE.txt" "$folder/README.txt" "$folder/tavrel.exe" | sort >"$scratch/expected"
diff -u "$scratch/expected" "$scratch/contents" || fail "the zip holds other files than expected"

unzip -q "$zip" -d "$scratch"
unpacked="$scratch/$folder"
headers=$($triple-objdump --private-headers "$unpacked/tavrel.exe")
grep -q 'Subsystem.*Windows GUI' <<<"$headers" || fail "tavrel.exe is not a Windows GUI program"
grep -q "file format $format" <<<"$headers" || fail "tavrel.exe is not a $format program"

# Every function it imports, DLL by DLL, is one that Windows 7 SP1 has: a
# new one fails here until it is found there and added to the list.
# (binutils 2.40 puts a tab after the address, 2.44 spaces.)
awk '/^The / { dll = "" } /DLL Name:/ { dll = tolower($3); next } dll && /^\t[0-9a-f]+[ \t]/ { print dll ":" $NF }' \
    <<<"$headers" |
    sort -u >"$scratch/imports"
[[ -s $scratch/imports ]] || fail "no imports read from tavrel.exe"
grep -v '^#' "$(dirname "$0")/windows-7-imports.txt" | sort -u >"$scratch/on-windows-7"
beyond=$(comm -23 "$scratch/imports" "$scratch/on-windows-7")
[[ -z $beyond ]] || fail "tavrel.exe imports what is not known to be on Windows 7 SP1: $beyond"

# The papers: every line ends in CR LF, and the licence is LICENSE's text.
for paper in README.txt LICENSE.txt; do
    [[ $(grep -c $'\r$' "$unpacked/$paper") -eq $(wc -l <"$unpacked/$paper") ]] ||
        fail "$paper has lines without CR LF"
done
sed 's/$/\r/' "$(dirname "$0")/../../LICENSE" | cmp -s - "$unpacked/LICENSE.txt" ||
    fail "the zip's LICENSE.txt is not LICENSE with CR LF line ends"
# The README for Windows owners: the Windows sections before the Linux one.
readme_headings=$(tr -d '\r' <"$unpacked/README.txt" | grep -B1 -E '^-+$' | grep -vE '^(-+|--)$' | paste -sd '|')
[[ $readme_headings == "Using it|Serial ports on Windows|Installing and removing|Command line|On Linux|Licence" ]] ||
    fail "README.txt's sections are: $readme_headings"
grep -q "^Tavrel $version for Windows"$'\r$' "$unpacked/README.txt" || fail "README.txt does not open with the version"

# The version details Explorer shows, and the manifest.
resources=$($triple-windres --input "$unpacked/tavrel.exe" --output-format rc)
while IFS= read -r line; do
    grep -qF -- "$line" <<<"$resources" || fail "tavrel.exe's resources lack: $line"
done <<EOT
FILEVERSION ${version//./, }, 0
PRODUCTVERSION ${version//./, }, 0
VALUE "FileVersion", "$version"
VALUE "ProductVersion", "$version"
VALUE "ProductName", "Tavrel"
VALUE "FileDescription", "Tavrel"
VALUE "OriginalFilename", "tavrel.exe"
VALUE "CompanyName", "The Tavrel developers"
VALUE "LegalCopyright", "Copyright (c) 2026 The Tavrel developers"
EOT
# windres shows the manifest as quoted lines, its quotes doubled; the entries
# it must have:
while IFS= read -r entry; do
    grep -qF -- "$entry" <<<"$resources" || fail "the manifest lacks: $entry"
done <<'EOT'
requestedExecutionLevel level=""asInvoker""
supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""
supportedOS Id=""{1f676c76-80e1-4239-95bb-83d0f6d0da78}""
supportedOS Id=""{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}""
supportedOS Id=""{35138b9a-5d96-4fbd-8e2d-a2440225f93a}""
EOT

echo "package checks passed: $(basename "$zip")"

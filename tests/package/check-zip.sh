#!/usr/bin/env bash
# Builds the Windows zip from a configured and built cross tree with CPack and
# checks that it holds tavrel.exe, README.md and LICENSE in one folder, and
# that the program in it is a GUI program.
#   check-zip.sh WINDOWS_BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $build/CMakeCache.txt"
folder="tavrel-$version-win64"
zip="$build/$folder.zip"

rm -f "$zip"
(cd "$build" && cpack -G ZIP >/dev/null)
[[ -f $zip ]] || fail "cpack made no $zip"
echo "built $(basename "$zip")"

unzip -Z1 "$zip" | grep -v '/$' | sort >"$scratch/contents"
printf '%s\n' "$folder/LICENSE" "$folder/README.md" "$folder/tavrel.exe" | sort >"$scratch/expected"
diff -u "$scratch/expected" "$scratch/contents" || fail "the zip holds other files than expected"

unzip -q "$zip" -d "$scratch"
headers=$(x86_64-w64-mingw32-objdump --private-headers "$scratch/$folder/tavrel.exe")
grep -q 'Subsystem.*Windows GUI' <<<"$headers" || fail "tavrel.exe is not a Windows GUI program"
cmp -s "$scratch/$folder/LICENSE" "$(dirname "$0")/../../LICENSE" || fail "the zip's LICENSE differs"

echo "package checks passed: $(basename "$zip")"

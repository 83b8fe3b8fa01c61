#!/usr/bin/env bash
# Builds the cross-compiled program, and only it, in a tree of its own that
# names no emulator, as a Debian cross build (dpkg-buildpackage -a arm64) has
# none: the build may run nothing it has built for the target, since the
# machine building it cannot. First every command the program's build would
# run is read for a program the tree links (a machine that hands foreign
# programs to an emulator by itself, through binfmt_misc, would not show it
# by failing); then the program is built, which fails where such a run was
# missed, since a program of another processor does not start here.
#   check-cross-build.sh SOURCE_DIR TOOLCHAIN_FILE TREE
set -euo pipefail
source=$(realpath "$1")
toolchain=$(realpath "$2")
tree=$(realpath -m "$3")
started=$SECONDS

fail() { echo "FAIL: $*" >&2; exit 1; }
machine() { readelf --file-header "$1" | sed -n 's/^ *Machine: *//p'; }

# A toolchain that names its emulator whatever it is told would make the
# tree below one with an emulator.
mkdir -p "$tree"
printf '%s\n' 'include("${toolchain}")' 'message("${CMAKE_CROSSCOMPILING_EMULATOR}")' >"$tree/emulator-named.cmake"
named=$(cmake -D CMAKE_CROSSCOMPILING_EMULATOR= -D "toolchain=$toolchain" -P "$tree/emulator-named.cmake" 2>&1)
[[ -z $named ]] || fail "$toolchain names an emulator even when given none: $named"
cmake -S "$source" -B "$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_CROSSCOMPILING_EMULATOR= \
      -DCMAKE_BUILD_TYPE=Release -DTAVREL_WERROR=ON -DTAVREL_BUILD_TESTS=OFF -DTAVREL_BUILD_BENCH=OFF >/dev/null
echo "configured $tree with no emulator ($((SECONDS - started)) s)"

# The programs the tree links, as the build names them: relative to the
# tree, or absolute in the commands CMake writes for custom steps.
mapfile -t programs < <(ninja -C "$tree" -t targets all | sed -n 's/: [A-Z]*_EXECUTABLE_LINKER__.*$//p')
((${#programs[@]} > 0)) || fail "ninja names no program that $tree links"
declare -A linked
for program in "${programs[@]}"; do
    linked[$program]=1
    linked[$tree/$program]=1
done
# Any word of a command that names one of them, but for the output of the
# step that links it (after -o), is a run of it (or of an emulator with it).
runs=$(ninja -C "$tree" -t commands tavrel | while read -r command; do
    previous=
    for word in $command; do
        if [[ -n ${linked[$word]:-} && $previous != -o ]]; then
            echo "  $word, in: $command"
        fi
        previous=$word
    done
done)
[[ -z $runs ]] || fail "building the program runs what the tree built for the target:"$'\n'"$runs"
echo "no command of the program's build runs a program of the tree (${#programs[@]} linked here)"

if ! nice -n 10 cmake --build "$tree" --target tavrel >"$tree/build.log" 2>&1; then
    tail -n 30 "$tree/build.log" >&2
    fail "the program does not build with no emulator (above; the whole log is $tree/build.log)"
fi
# A tree that quietly built for this machine would prove nothing.
[[ $(machine "$tree/tavrel") != "$(machine "$(command -v cmake)")" ]] ||
    fail "$tree/tavrel is a program for this machine, not a cross-built one"
echo "cross build checks passed: $tree/tavrel ($(machine "$tree/tavrel")) built with no emulator" \
     "in $((SECONDS - started)) s"

#!/usr/bin/env bash
# Builds the Debian package from a configured and built Linux tree with CPack
# and checks it: that it comes out the same byte for byte under two umasks and
# at two times, the files it holds and their modes, its dependencies, the
# desktop entry and the AppStream metainfo, lintian (pedantic: any tag fails),
# the packaged program's --version with no display, and the packaged bash
# completion.
#   check-deb.sh BUILD_DIR [EMULATOR...]
# EMULATOR runs the packaged program of a cross build (qemu-aarch64-static -L /).
set -euo pipefail
build=$(realpath "$1")
shift
emulator=("$@")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $build/CMakeCache.txt"
# The processor the program was built for, as Debian names it: a cross build
# packages for its own.
case $(readelf --file-header "$build/tavrel" | sed -n 's/^ *Machine: *//p') in
    AArch64) architecture=arm64 ;;
    *) architecture=$(dpkg --print-architecture) ;;
esac
deb="$build/tavrel_${version}_$architecture.deb"
app_id=io.github.tavrel.Tavrel

# make_deb UMASK: the package as a builder with that umask makes it, with no
# SOURCE_DATE_EPOCH of its own; kept as $scratch/UMASK.deb.
make_deb() {
    rm -f "$deb"
    (cd "$build" && umask "$1" && env -u SOURCE_DATE_EPOCH cpack -G DEB >/dev/null)
    [[ -f $deb ]] || fail "cpack made no $deb under umask $1"
    cp "$deb" "$scratch/$1.deb"
}
make_deb 002
# A second later, so that a time stamp taken from the clock would show.
sleep 1
make_deb 022
echo "built $(basename "$deb") twice, under umask 002 and 022"
if ! cmp -s "$scratch/002.deb" "$scratch/022.deb"; then
    diff <(dpkg-deb --contents "$scratch/002.deb") <(dpkg-deb --contents "$scratch/022.deb") || true
    fail "the two builds differ"
fi
echo "the two builds are identical: $(sha256sum <"$deb" | cut -c1-16)..."

# What the package holds.
dpkg-deb --contents "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$scratch/contents"
expected=(
    /usr/bin/tavrel
    "/usr/share/applications/$app_id.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml"
    /usr/share/man/man1/tavrel.1.gz
    /usr/share/bash-completion/completions/tavrel
    /usr/share/doc/tavrel/README.md.gz
    /usr/share/doc/tavrel/copyright
    /usr/share/doc/tavrel/changelog.gz
    /usr/share/icons/hicolor/scalable/apps/tavrel.svg
)
for size in 16 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/tavrel.png")
done
# Every language the sources have a catalogue for, compiled.
for po in "$(dirname "$0")"/../../po/*.po; do
    expected+=("/usr/share/locale/$(basename "$po" .po)/LC_MESSAGES/tavrel.mo")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$scratch/contents" || fail "the package lacks $path"
done
# The owner's README as the source has it, compressed; the developer's guide
# is not the owner's and stays out.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tavrel/README.md.gz | gunzip |
    cmp -s - "$(dirname "$0")/../../README.md" || fail "the package's README.md.gz is not the source's README.md"
! grep -q DEVELOPING.md "$scratch/contents" || fail "the package holds the developer's guide"
# Modes as Debian wants them: folders and the program 0755, other files 0644,
# all owned by root.
odd_modes=$(dpkg-deb --contents "$deb" | awk '
    $2 != "root/root" { print; next }
    /^d/ && $1 != "drwxr-xr-x" { print; next }
    /^-/ && $NF == "./usr/bin/tavrel" && $1 != "-rwxr-xr-x" { print; next }
    /^-/ && $NF != "./usr/bin/tavrel" && $1 != "-rw-r--r--" { print }')
[[ -z $odd_modes ]] || fail "entries with other modes or owners:"$'\n'"$odd_modes"

# Its fields: dependencies found by dpkg-shlibdeps, not written by hand.
[[ $(dpkg-deb --field "$deb" Version) == "$version" ]] || fail "package version is not $version"
section=$(dpkg-deb --field "$deb" Section)
echo "Section: $section"
[[ $section == comm ]] || fail "package section is not comm, where Debian keeps its serial-line tools"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# FLTK under either of its names: libfltk1.3 on Debian 12 and Ubuntu 22.04,
# libfltk1.3t64 on Debian 13 and Ubuntu 24.04.
fltk_either=', libfltk1\.3t64( \([^)]*\))? \| libfltk1\.3( \([^)]*\))?,'
[[ ", $depends," =~ $fltk_either ]] || fail "Depends does not take FLTK under both its names (libfltk1.3t64 | libfltk1.3)"

# Its files, unpacked into a scratch root.
root="$scratch/root"
dpkg-deb --extract "$deb" "$root"
# (Captured first: grep -q ending a pipe early would break it under pipefail.)
sections=$(readelf --sections "$root/usr/bin/tavrel")
[[ $sections != *.symtab* ]] || fail "the packaged program is not stripped"
[[ $sections != *.comment* ]] || fail "the packaged program keeps its .comment section"

# Its hardening. The set Debian 12 builds with (PIE, stack protector,
# fortified calls, read-only relocations, immediate binding) as devscripts'
# hardening-check sees it; lintian's hardening tags hold them too. Its own
# control-flow test reads the GNU property note, which the linker gives only
# a program whose every part is marked, the C library's start files too
# (below): those of Debian's C library are not, so it is left to the
# checks after it.
program="$root/usr/bin/tavrel"
if command -v hardening-check >/dev/null; then
    # (Its stack clash test reads x86-64 code with this machine's objdump,
    # which cannot read another processor's and says so.)
    hardening-check --nocfprotection "$program" 2> >(grep -v "can't disassemble" >&2) ||
        fail "hardening-check finds the packaged program without the hardening above"
else
    echo "SKIPPED: hardening-check (devscripts) is not installed; lintian's hardening tags stand for it"
fi
# Then what Debian 13 adds, on each processor's terms: stack clash
# protection, and branch targets marked for the processor's control-flow
# checks (CET on x86-64, BTI and signed return addresses on arm64).
case $architecture in
    amd64) wanted_flags=(-fstack-clash-protection -fcf-protection)
           marks='endbr64' property='x86 feature: IBT, SHSTK' ;;
    arm64) wanted_flags=(-fstack-clash-protection -mbranch-protection=standard)
           marks='paciasp|bti c' property='AArch64 feature: BTI, PAC' ;;
    *) wanted_flags=(-fstack-clash-protection) marks= property= ;;
esac
# Each flag on every compile line of the tree, as blhc reads a build log: a
# probe or a mark shows in the program only where code needs one.
compile_lines=$(grep '"command":' "$build/compile_commands.json") ||
    fail "no compile lines in $build/compile_commands.json"
for flag in "${wanted_flags[@]}"; do
    unflagged=$(grep -vF -- " $flag " <<<"$compile_lines" | sed 's/.* -c //; s/",\?$//') || true
    [[ -z $unflagged ]] || fail "compiled without $flag:"$'\n'"$unflagged"
done
echo "every one of the tree's $(wc -l <<<"$compile_lines") compile lines has ${wanted_flags[*]}"
# The packaged program's code is the tree's, which keeps the names of its
# functions to read it by.
tool() { sed -n "s/^CMAKE_$1:FILEPATH=//p" "$build/CMakeCache.txt"; }
objcopy=$(tool OBJCOPY) objdump=$(tool OBJDUMP)
"$objcopy" --output-target=binary --only-section=.text "$build/tavrel" "$scratch/built.text"
"$objcopy" --output-target=binary --only-section=.text "$program" "$scratch/packaged.text"
cmp -s "$scratch/built.text" "$scratch/packaged.text" || fail "the packaged program's code is not $build/tavrel's"
code=$("$objdump" --disassemble --no-show-raw-insn "$build/tavrel")
# Stack clash: on x86-64 a frame of more than a page is taken a page at a
# time, each one touched (orq $0x0,(%rsp)); one step past a page is a frame
# that could reach over the guard page. (On arm64 the guard is 64 KiB and
# the steps take many forms: the compile lines stand for it.)
if [[ $architecture == amd64 ]]; then
    unprobed=$(awk '
        function value(hex,    i, n) {
            for (i = 1; i <= length(hex); ++i) n = n * 16 + index("0123456789abcdef", substr(hex, i, 1)) - 1
            return n
        }
        # (sub $0xffffffffffffff80,%rsp gives back 128 bytes.)
        $2 == "sub" && $3 ~ /^\$0x[0-9a-f]+,%rsp$/ {
            step = substr($3, 4, index($3, ",") - 4)
            if (length(step) <= 8 && value(step) > 4096) print
        }' <<<"$code")
    [[ -z $unprobed ]] || fail "frames taken past a page at once (stack clash protection missing):"$'\n'"$unprobed"
    echo "stack clash: no frame of the program is taken more than a page at a time"
fi
if [[ -n $marks ]]; then
    # Every function of the program's own that others may call begins with
    # its landing mark: all its global ones, but the C library's start code
    # (_start, _init, _fini), which Debian builds unmarked.
    globals=$(nm --extern-only --defined-only "$build/tavrel" |
              awk '$2 ~ /^[TW]$/ && $3 !~ /^_(start|init|fini)$/ { print $3 }')
    unmarked=$(awk -v marks="^($marks)" '
        NR == FNR { wanted[$1] = 1; next }
        /^[0-9a-f]+ <[^>]+>:$/ { name = substr($2, 2, length($2) - 3); first = 1; next }
        first && name in wanted {
            sub(/^ *[0-9a-f]+:[ \t]+/, ""); gsub(/\t/, " ")
            if ($0 !~ marks) print name ": " $0
            ++checked
        }
        { first = 0 }
        END { if (checked == 0) print "(no function found)" }' <(echo "$globals") - <<<"$code")
    [[ -z $unmarked ]] || fail "functions that do not begin with $marks:"$'\n'"$unmarked"
    echo "control flow: all $(wc -l <<<"$globals") global functions of the program begin with $marks"
    # The note itself, due once the start files the program is linked with
    # carry it too.
    compiler=$(sed 's/^ *"command": "//; s/ .*//' <<<"$compile_lines" | head -n 1)
    unmarked_start=()
    for start in Scrt1.o crti.o crtbeginS.o crtendS.o crtn.o; do
        readelf --notes "$("$compiler" -print-file-name="$start")" | grep -qF "$property" || unmarked_start+=("$start")
    done
    if readelf --notes "$program" | grep -qF "$property"; then
        echo "GNU property note: $property"
    elif ((${#unmarked_start[@]} == 0)); then
        fail "the packaged program has no '$property' note, though every start file it is linked with has"
    else
        echo "GNU property note: none, as the start files ${unmarked_start[*]} have no '$property'"
    fi
fi

# What the program needs of the C and C++ libraries, held against the oldest
# that owners have: glibc 2.35 (Ubuntu 22.04) and GCC 12's libstdc++ (Debian
# 12), in the program itself and in the Depends line apt goes by. Only a
# machine with a C library older than 2.38 can make such a package: newer
# headers and a newer libstdc++ put newer symbol versions into the program
# (from 2.38 on, strtol and its kin are ISO C23's), and a package made there
# is for machines as new as it. The one for every owner is made on Debian 12.
glibc=$(getconf GNU_LIBC_VERSION | awk '{ print $2 }')
# version_at_most VERSION CEILING
version_at_most() { [[ $(printf '%s\n' "$1" "$2" | sort -V | tail -n 1) == "$2" ]]; }
if version_at_most "$glibc" 2.37; then
    "$(dirname "$0")/needed-versions.sh" "$root/usr/bin/tavrel" ||
        fail "the packaged program needs a newer C or C++ library than owners have (above)"
    for ceiling in libc6=2.35 libstdc++6=12; do
        package=${ceiling%=*}
        wanted=$(sed -n "s/.*\(^\|, \)$package (>= \([^)]*\)).*/\2/p" <<<"$depends")
        [[ -z $wanted ]] || version_at_most "$wanted" "${ceiling#*=}" ||
            fail "Depends asks for $package (>= $wanted), past ${ceiling#*=}"
    done
else
    "$(dirname "$0")/needed-versions.sh" "$root/usr/bin/tavrel" || true
    echo "SKIPPED: the ceilings of glibc 2.35 and GCC 12's libstdc++: this machine has glibc $glibc," \
         "so the package made here is for machines as new as it"
fi
desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
# The menus' words in each language, merged from the catalogues.
for language in fr de es; do
    for key in Name Comment Keywords; do
        grep -q "^$key\[$language\]=" "$root/usr/share/applications/$app_id.desktop" ||
            fail "the desktop entry has no $key[$language]"
    done
    grep -q "<summary xml:lang=\"$language\">" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
        fail "the metainfo has no summary in $language"
done
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
gzip --test "$root/usr/share/man/man1/tavrel.1.gz"

# lintian, pedantic: any tag at all fails the check. (As root it warns that
# it runs as root; that is about the builder, not the package.)
lintian_status=0
lintian --pedantic --display-info --display-experimental "$deb" >"$scratch/lintian" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$scratch/lintian" >"$scratch/lintian-tags" || true
if [[ $lintian_status -ne 0 || -s $scratch/lintian-tags ]]; then
    cat "$scratch/lintian-tags"
    fail "lintian --pedantic reports the above (status $lintian_status)"
fi
echo "lintian --pedantic: no tags"

answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "${emulator[@]}" "$root/usr/bin/tavrel" --version)
[[ ${answer%%$'\n'*} == "tavrel $version" ]] || fail "packaged tavrel --version says '$answer'"
# The completion as packaged, as bash calls it.
"$(dirname "$0")/../cli/completion-test.sh" "$root/usr/share/bash-completion/completions/tavrel" ||
    fail "the packaged bash completion does not complete as it should (above)"

echo "package checks passed: $(basename "$deb")"

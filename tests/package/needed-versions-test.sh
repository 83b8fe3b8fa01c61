#!/usr/bin/env bash
# needed-versions.sh, which holds the packaged program to the C and C++
# library versions owners have: first on listings written here (fed to it as
# readelf's answer), one case a line; then on two programs built here, one
# that needs nothing newer than those and, where this C library has it, one
# that calls arc4random, which glibc gained in 2.36.
#   needed-versions-test.sh [C++ COMPILER]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
compiler=${1:-c++}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A readelf that answers with the listing in $scratch/listing.
cat >"$scratch/readelf" <<EOF
#!/bin/sh
cat "$scratch/listing"
EOF
chmod +x "$scratch/readelf"

# listing NAME...: readelf's version sections for a program that defines a
# version of its own and needs each NAME.
listing() {
    {
        echo "Version symbols section '.gnu.version' contains 3 entries:"
        echo "  000:   0 (*local*)       2 (GLIBC_2.99)    3 (GLIBCXX_3.4.99)"
        echo
        echo "Version definition section '.gnu.version_d' contains 1 entry:"
        echo "  000000: Rev: 1  Flags: BASE  Index: 1  Cnt: 1  Name: GLIBC_2.99"
        echo
        echo "Version needs section '.gnu.version_r' contains 1 entry:"
        echo "  000000: Version: 1  File: libc.so.6  Cnt: $#"
        local name
        for name in "$@"; do
            echo "  0x0010:   Name: $name  Flags: none  Version: 2"
        done
    } >"$scratch/listing"
}

# Each case: the status wanted, a line its output must hold, then the needs.
# The versions compare as numbers (2.4 is older than 2.35), and the
# definition section and the symbols section above are not needs.
cases=(
    "0|newest GLIBC needed: GLIBC_2.35|GLIBC_2.4 GLIBC_2.35 GLIBC_2.2.5 GLIBCXX_3.4.30 CXXABI_1.3.13"
    "0|newest GLIBCXX needed: GLIBCXX_3.4.30|GLIBCXX_3.4.9 GLIBCXX_3.4.30 GLIBCXX_3.4 GLIBC_2.34"
    "0|newest CXXABI needed: CXXABI_1.3.9|CXXABI_1.3 CXXABI_1.3.9 CXXABI_TM_1 GLIBC_2.34 GLIBC_PRIVATE"
    "0|newest GLIBCXX needed: none|GLIBC_2.17 GCC_3.0"
    "1|needs GLIBC_2.36, past GLIBC_2.35|GLIBC_2.4 GLIBC_2.36 GLIBCXX_3.4.30"
    "1|needs GLIBC_2.38, past GLIBC_2.35|GLIBC_2.38 GLIBC_2.34"
    "1|needs GLIBCXX_3.4.31, past GLIBCXX_3.4.30|GLIBC_2.34 GLIBCXX_3.4.31 GLIBCXX_3.4.9"
    "1|needs CXXABI_1.3.14, past CXXABI_1.3.13|GLIBC_2.34 CXXABI_1.3.14"
    "1|no version needs found|"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r wanted_status wanted_text names <<<"$entry"
    # shellcheck disable=SC2086 # the names are one word each
    listing $names
    status=0
    output=$(READELF="$scratch/readelf" "$here/needed-versions.sh" tavrel 2>&1) || status=$?
    if [[ $status -ne $wanted_status ]]; then
        fail "needs '$names': status $status, not $wanted_status:"$'\n'"$output"
    elif [[ $output != *"$wanted_text"* ]]; then
        fail "needs '$names': no '$wanted_text' in:"$'\n'"$output"
    fi
done
echo "${#cases[@]} listings checked"

# Real programs, read by the real readelf.
cat >"$scratch/plain.cpp" <<'EOF'
#include <iostream>
int main() { std::cout << "plain\n"; }
EOF
"$compiler" -o "$scratch/plain" "$scratch/plain.cpp"
glibc=$(getconf GNU_LIBC_VERSION | awk '{ print $2 }')
# From glibc 2.38 (and GCC 13's libstdc++) on, any program built here needs
# newer versions than the ceilings, as check-deb.sh says when it skips them.
if [[ $(printf '%s\n' 2.38 "$glibc" | sort -V | head -n 1) != 2.38 ]]; then
    output=$("$here/needed-versions.sh" "$scratch/plain" 2>&1) || fail "a plain program is refused:"$'\n'"$output"
    echo "$output"
else
    echo "NOTE: this C library is glibc $glibc: a plain program built here needs more than the ceilings"
fi

if [[ $(printf '%s\n' 2.36 "$glibc" | sort -V | head -n 1) == 2.36 ]]; then
    cat >"$scratch/newer.cpp" <<'EOF'
#include <cstdio>
#include <stdlib.h>
int main() { std::printf("%u\n", arc4random()); }
EOF
    "$compiler" -o "$scratch/newer" "$scratch/newer.cpp"
    status=0
    output=$("$here/needed-versions.sh" "$scratch/newer" 2>&1) || status=$?
    if [[ $status -eq 0 || $output != *"needs GLIBC_2.36, past GLIBC_2.35"* ]]; then
        fail "a program that calls arc4random (GLIBC_2.36) is let through (status $status):"$'\n'"$output"
    else
        echo "a program that calls arc4random is refused: ${output##*FAIL: }"
    fi
else
    echo "NOTE: this C library is glibc $glibc, older than 2.36: no program past the ceiling can be built here"
fi

[[ $failures -eq 0 ]] || { echo "FAIL: $failures of the above" >&2; exit 1; }
echo "needed-versions checks passed"

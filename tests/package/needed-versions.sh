#!/usr/bin/env bash
# The newest C library, C++ library and C++ ABI versions a program needs (the
# version needs readelf lists for it), held against the oldest of each on the
# machines owners have: glibc 2.35 (Ubuntu 22.04) and the libstdc++ of GCC 12
# (Debian 12; Ubuntu 22.04's updates carry the same), which provides up to
# GLIBCXX_3.4.30 and CXXABI_1.3.13. Prints the newest of each; fails, naming
# it, when one is past its ceiling: the dynamic loader would refuse to start
# the program there.
#   needed-versions.sh PROGRAM
# READELF names the readelf to run (its test hands it listings of its own).
set -euo pipefail
program=$1
readelf=${READELF:-readelf}

listing=$("$readelf" --version-info --wide "$program")
# Only what the program needs from the libraries, not what it defines itself.
needs=$(awk '/^Version needs section/ { inside = 1; next }
             /^Version [a-z]+ section/ { inside = 0 }
             inside { for (i = 1; i < NF; i++) if ($i == "Name:") print $(i + 1) }' <<<"$listing")
# A C++ program always needs some: none found means the listing was not read.
[[ -n $needs ]] || { echo "FAIL: no version needs found in $program" >&2; exit 1; }

status=0
for ceiling in GLIBC_2.35 GLIBCXX_3.4.30 CXXABI_1.3.13; do
    family=${ceiling%_*}
    newest=$({ grep -E "^${family}_[0-9]+(\.[0-9]+)*$" <<<"$needs" || true; } | sort -V | tail -n 1)
    if [[ -z $newest ]]; then
        echo "newest $family needed: none"
    elif [[ $(printf '%s\n' "$newest" "$ceiling" | sort -V | tail -n 1) == "$ceiling" ]]; then
        echo "newest $family needed: $newest (ceiling $ceiling)"
    else
        echo "FAIL: $(basename "$program") needs $newest, past $ceiling: it would not start where owners have only that" >&2
        status=1
    fi
done
exit "$status"

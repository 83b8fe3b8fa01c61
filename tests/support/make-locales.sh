#!/usr/bin/env bash
# Makes the locales the tests choose their languages through, each in a
# folder of its own under FOLDER, for LOCPATH: they need nothing of the
# machine's (Debian installs no locale but C.UTF-8 by default), only
# localedef and the locales' sources (the `locales` package).
#   make-locales.sh FOLDER LOCALE...     (LOCALE as fr_FR.UTF-8)
# A language is chosen through a real locale of that language, as an owner's
# desktop does, never through C.UTF-8 plus LANGUAGE: since glibc 2.37
# (Debian 13) C.UTF-8 is the C locale, where gettext ignores LANGUAGE.
set -euo pipefail
folder=$1
shift
mkdir -p "$folder"
for locale in "$@"; do
  [[ -f $folder/$locale/LC_MESSAGES/SYS_LC_MESSAGES ]] && continue
  # Made beside its place and moved there whole, so that a reader never
  # finds half a locale.
  partial=$(mktemp -d "$folder/.$locale.XXXXXX")
  # localedef ends with status 1 on a mere warning, the locale made all the
  # same: what it made is what counts.
  localedef -i "${locale%%.*}" -f "${locale#*.}" "$partial/$locale" 2>"$partial/errors" || true
  if [[ ! -f $partial/$locale/LC_MESSAGES/SYS_LC_MESSAGES ]]; then
    echo "make-locales.sh: localedef could not make $locale:" >&2
    cat "$partial/errors" >&2
    rm -rf "$partial"
    exit 1
  fi
  rm -rf "${folder:?}/$locale"
  mv "$partial/$locale" "$folder/$locale"
  rm -rf "$partial"
done

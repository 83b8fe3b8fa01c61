#pragma once
// The program's texts are UTF-8 inside: the catalogues are read as UTF-8 and
// the window draws UTF-8. The owner's terminal reads the locale's own
// character set, which need not be UTF-8 (fr_FR.ISO-8859-1), and the system
// gives its own words (strerror) in that set too. These turn one into the
// other where text comes in from the system and where it goes out to the
// terminal, so that a line never mixes the two.

#include <string>

namespace tavrel {

// Text in the locale's character set, as the system gives it, in UTF-8.
std::string FromLocaleCharacterSet(const std::string& text);

// UTF-8 text in the locale's character set, for the terminal; a character
// the set lacks is written as the nearest it has ("?" at worst).
std::string ToLocaleCharacterSet(const std::string& utf8);

// A name as the system gives it (a path, an argument: bytes in the locale's
// character set) in UTF-8, as the locale reads it: a byte the set cannot
// read comes written out as "\xNN", never as another character. In a UTF-8
// locale, and on Windows, the name as it is.
std::string NameAsTheLocaleReadsIt(const std::string& name);

// Whether the text inside the program, names from the system included, is
// UTF-8: always on POSIX, which converts at the edges; on Windows only where
// UTF-8 is the process code page, and the code page's own bytes elsewhere.
bool TextIsUtf8();

}  // namespace tavrel

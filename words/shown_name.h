#pragma once
// A name that comes from outside the program (a device path, what a device
// says it is, a program's name, an argument) as the owner is shown it, in
// the window and on the terminal alike.

#include <cstddef>
#include <string>

namespace tavrel {

// The name with every character that would act rather than show written out
// visibly, so that it stays on one line and moves no cursor:
//   \n \r \t        line feed, carriage return, tab
//   \xNN            any other control byte (ESC is \x1b, DEL \x7f), and each
//                   byte that is not part of valid UTF-8 (\xff)
//   \uNNNN          a control character beyond ASCII: C1 controls (U+0080 to
//                   U+009F), the line and paragraph separators (U+2028,
//                   U+2029), and the marks that reorder a line's direction
//                   (U+202A to U+202E, U+2066 to U+2069)
// Every other character stays as it is, accented and non-Latin letters
// included. The name is read first as the locale reads it: a Latin-1
// locale's "caf\xe9" is "café", its UTF-8 "caf\xc3\xa9" is "cafÃ©", and a
// byte the locale's set has no character for (any from 0x80 on in the C
// locale) is written out as \xNN, never shown as another character. Where
// the text is not UTF-8 (a Windows whose code page is not), bytes from 0x80
// on are the code page's own letters and stay too. A backslash stays too:
// Windows names hold them ("\\.\COM12"), and the form is for reading, not
// for parsing back. A name is shown once, as the system gave it.
std::string ShownName(const std::string& name);

// The same, at most `longest` characters (0: no limit): a longer name keeps
// its head and its tail with "..." between, the tail longer, since the end
// of a device's name (an adapter's serial) tells two adapters apart.
std::string ShownName(const std::string& name, std::size_t longest);

}  // namespace tavrel

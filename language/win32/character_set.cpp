#include "language/character_set.h"

#include <windows.h>

namespace tavrel {

// The windows and the system's own words (FormatMessageA) both use the
// process code page; the program's texts are only translated where that is
// UTF-8, and are plain English where it is not. Nothing to convert.
std::string FromLocaleCharacterSet(const std::string& text) { return text; }

std::string ToLocaleCharacterSet(const std::string& utf8) { return utf8; }

std::string NameAsTheLocaleReadsIt(const std::string& name) { return name; }

bool TextIsUtf8() { return GetACP() == CP_UTF8; }

}  // namespace tavrel

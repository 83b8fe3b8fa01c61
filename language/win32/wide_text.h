#pragma once
// The program's own texts for the Windows calls that take UTF-16 (task
// dialogs, the reason a logoff waits): they are in the process code page,
// which is UTF-8 where the manifest's request is honoured (see TextIsUtf8).

#include <string>

namespace tavrel {

std::wstring WideText(const std::string& text);

}  // namespace tavrel

/*
 * Converts text from the process code page to UTF-16 in two calls, the first only measuring.
 */
#include "language/win32/wide_text.h"

#include <windows.h>

namespace tavrel {

std::wstring WideText(const std::string& text) {
    const int size = static_cast<int>(text.size());
    // Empty text measures 0 and gives an empty string.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), size, wide.data(), length);
    return wide;
}

}  // namespace tavrel

// Prints what the controls of a visible top-level window say, as the window
// itself holds the texts: how the end-to-end tests under Wine read a box back
// without reading pixels. Run inside the same prefix as the program.
//   window_texts TITLE
// One line per control of each window titled exactly TITLE, in the order the
// window lists them: the control's class, a tab, its text in UTF-8 with its
// line breaks written as "\n". Exits with 1 when no such window is up.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Asked of the window itself: GetWindowText across processes gives only the
// caption a window was made with, which an edit control's text is not.
std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                        &copied);
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// One line per control, so that a text's own line breaks cannot split it.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\n') line += "\\n";
        else if (c != '\r') line += c;
    }
    return line;
}

struct Search {
    std::wstring title;
    std::vector<HWND> found;
};

BOOL CALLBACK KeepIfTitled(HWND window, LPARAM search) {
    auto* wanted = reinterpret_cast<Search*>(search);
    if (IsWindowVisible(window) && TextOf(window) == wanted->title) wanted->found.push_back(window);
    return TRUE;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    std::printf("%s\t%s\n", Utf8(ClassOf(control)).c_str(), OneLine(Utf8(TextOf(control))).c_str());
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_texts TITLE\n");
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY);  // lines end in "\n" alone, as the reader splits them
    Search search{argv[1], {}};
    EnumWindows(&KeepIfTitled, reinterpret_cast<LPARAM>(&search));
    for (HWND window : search.found) EnumChildWindows(window, &PrintControl, 0);
    std::fflush(stdout);
    return search.found.empty() ? 1 : 0;
}

#include "app/console.h"

#include <io.h>
#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace tavrel {
namespace {

// A stream the parent handed over (redirected to a file or a pipe, or Wine's
// terminal) is used as it is; only a missing one is pointed at the console.
bool IsConnected(DWORD standardHandle) {
    const HANDLE handle = GetStdHandle(standardHandle);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void ReopenOnConsole(FILE* stream, const char* name) {
    if (std::freopen("CONOUT$", "w", stream) == nullptr) {
        throw std::runtime_error(std::string("Can not write ") + name + " to the console.");
    }
}

}  // namespace

void ConnectStandardStreamsToConsole() {
    const bool outputConnected = IsConnected(STD_OUTPUT_HANDLE);
    const bool errorConnected = IsConnected(STD_ERROR_HANDLE);
    if (outputConnected && errorConnected) {
        return;
    }
    // Started from Explorer or a shortcut there is no parent console: the text
    // has nowhere to go and the exit status alone tells the outcome.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    if (!outputConnected) {
        ReopenOnConsole(stdout, "the standard output");
    }
    if (!errorConnected) {
        ReopenOnConsole(stderr, "the standard error");
    }
}

// A console answers GetConsoleMode; a file or a pipe does not. Asked of the
// stream itself, which may have been reopened on the console above.
bool StandardOutputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))), &mode) != 0;
}

}  // namespace tavrel

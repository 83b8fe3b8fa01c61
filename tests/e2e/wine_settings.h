#pragma once
// What tests/wine/run-tests.sh hands the cases under Wine: the prefix's port
// folder and the built programs' paths; the prefix's COM ports wired to
// paths of the case's choosing through that folder; and Wine's own programs,
// run so that a setting they fail to make is never taken as made.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace tavrel::testing {

inline std::string WineSetting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') throw std::runtime_error(std::string(name) + " is not set");
    return value;
}

// COMn of the prefix leads to `path` from now on.
inline void WireComPort(int number, const std::string& path) {
    const std::string link = WineSetting("TAVREL_WINE_PORTS") + "/com" + std::to_string(number);
    unlink(link.c_str());
    if (symlink(path.c_str(), link.c_str()) != 0) throw std::runtime_error("cannot link " + link);
}

// Runs one of the prefix's own programs, named by its path under C:\windows,
// with arguments quoted for the shell; throws unless it ends with status 0.
// Named bare ("wine reg"), a program is looked up through Wine's start.exe,
// whose lookup fails now and then on a busy machine ("ShellExecuteEx failed:
// Internal error"; once in 1,650 runs with both cores busy).
inline void RunWineProgram(const std::string& program, const std::string& arguments) {
    const std::string command = "wine 'C:\\windows\\" + program + "' " + arguments;
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(command + " failed (wait status " + std::to_string(status) + ")");
    }
}

// The session ending as Wine ends it: wineboot asks every window of each
// process in turn (WM_QUERYENDSESSION), tells it the answer (WM_ENDSESSION)
// and, where the end was agreed, ends the process if it has not ended by
// itself. Returns wineboot's exit status: 1 when a window refused.
inline int EndTheWineSession() {
    const int status =
        std::system("wine 'C:\\windows\\system32\\wineboot.exe' --end-session >/dev/null 2>&1");
    if (status == -1 || !WIFEXITED(status)) throw std::runtime_error("wineboot --end-session did not run");
    return WEXITSTATUS(status);
}

// The session ended for the program that owns a window of the class, as
// Windows ends it when a logoff or a shutdown is forced: told, not asked
// (tests/wine/end_session.cpp).
inline void ForceTheSessionEnd(const std::string& windowClass) {
    const std::string command = "wine " + WineSetting("TAVREL_END_SESSION") + " " + windowClass;
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(command + " failed (wait status " + std::to_string(status) + ")");
    }
}

// The desktop's dots per inch for the programs started from now on, as
// Wine's LogPixels says; kDefaultDotsPerInch takes the setting away.
inline constexpr int kDefaultDotsPerInch = 96;
inline void UseDotsPerInch(int dpi) {
    const std::string value = "'HKCU\\Control Panel\\Desktop' /v LogPixels";
    if (dpi == kDefaultDotsPerInch) {
        RunWineProgram("system32\\reg.exe", "delete " + value + " /f");
    } else {
        RunWineProgram("system32\\reg.exe", "add " + value + " /t REG_DWORD /d " + std::to_string(dpi) + " /f");
    }
}

}  // namespace tavrel::testing

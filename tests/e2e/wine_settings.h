#pragma once
// What tests/wine/run-tests.sh hands the cases under Wine: the prefix's port
// folder and the built programs' paths; and the prefix's COM ports wired to
// paths of the case's choosing through that folder.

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

}  // namespace tavrel::testing

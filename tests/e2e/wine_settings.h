#pragma once
// What tests/wine/run-tests.sh hands the cases under Wine: the prefix's port
// folder and the built programs' paths.

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace tavrel::testing {

inline std::string WineSetting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') throw std::runtime_error(std::string(name) + " is not set");
    return value;
}

}  // namespace tavrel::testing

#pragma once
// What an action that should fail raised, for tests to compare with their
// expected texts.

#include <functional>
#include <string>

#include "erase_link/exception.h"

namespace tavrel::testing {

struct Failure {
    std::string message;      // "no error" when the action raised none
    std::string explanation;  // empty for an error that says all in its message
};

inline Failure FailureFrom(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return {e.what(), e.Explanation()};
    }
    return {"no error", ""};
}

}  // namespace tavrel::testing

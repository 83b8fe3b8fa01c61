#pragma once
// What an action that should fail raised, for tests to compare with their
// expected texts.

#include <functional>
#include <string>

#include "erase_link/exception.h"
#include "erase_link/port_failure.h"
#include "words/port_failure_text.h"

namespace tavrel::testing {

struct Failure {
    std::string message;      // "no error" when the action raised none
    std::string explanation;  // what the owner reads under it; empty for an error that says all in its message
};

inline Failure FailureFrom(const std::function<void()>& action) {
    try {
        action();
    } catch (const PortFailure& e) {
        return {e.what(), PortFailureExplanation(e)};
    } catch (const Exception& e) {
        return {e.what(), ""};
    }
    return {"no error", ""};
}

}  // namespace tavrel::testing

#pragma once

#include <stdexcept>
#include <string>

#include "language/marked_text.h"

namespace tavrel {

// The one error the program raises. Its message is the system's own English
// sentence, exactly: "Error: Can not open com1" (the error display adds the
// final full stop and the owner's language). Each error of the program's own
// is a type of its own that carries its facts beside the message
// (PortFailure, RunPreparationFailure, NotAHexDigit); the owner's words are
// made from those facts, never from the message.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// TRANSLATORS: the system would not give the run what it needs to be stopped.
inline constexpr const char* kCannotPrepareTheRun = ForTranslation("Error: Can not prepare the run");

// The system would not give a run what it needs to be stopped: the run never
// began, and nothing was sent. `code` is the errno value it gave.
class RunPreparationFailure : public Exception {
public:
    explicit RunPreparationFailure(int code) : Exception(kCannotPrepareTheRun), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

}  // namespace tavrel

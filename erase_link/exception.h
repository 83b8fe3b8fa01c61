#pragma once

#include <stdexcept>
#include <string>

namespace tavrel {

// The one error the program raises. Its message is the system's own English
// sentence, exactly: "Error: Can not open com1" (the error display adds the
// final full stop and the owner's language). Errors that know more carry it
// as facts beside the message, in a type of their own (PortFailure).
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// The system would not give a run what it needs to be stopped: the run never
// began, and nothing was sent.
class RunPreparationFailure : public Exception {
public:
    explicit RunPreparationFailure(int code) : Exception("Error: Can not prepare the run"), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

}  // namespace tavrel

#pragma once
// What the owner reads of a port that failed, made from the failure's facts.

#include <string>

#include "erase_link/port_failure.h"

namespace tavrel {

// The error's first line in the owner's language, without its full stop:
// "Error: Can not open com1".
std::string FirstLine(PortStep step, const std::string& port);

// The system's own reason under an error: "(System: Input/output error,
// error 5.)".
std::string SystemLine(long code, const std::string& words);

// The lines under it: what went wrong and what to do next, naming the device
// and ending with the system's reason (errno or GetLastError, with its words).
std::string PortFailureExplanation(const PortFailure& failure);

}  // namespace tavrel

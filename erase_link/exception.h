#pragma once

#include <stdexcept>
#include <string>

namespace tavrel {

// The one error the program raises. Its message is shown to the owner as it
// stands (the error display adds the final full stop), so it must read well on
// its own: "Error: Can not open com1".
//
// An error from a serial port carries more beside it, for the lines the error
// box shows under the message: the device, the system's reason (errno or
// GetLastError, with its words) and the explanation: what went wrong and what
// to do next, in plain sentences.
class Exception : public std::runtime_error {
public:
    struct Details {
        std::string device;
        long systemCode = 0;  // 0 when the system gave no reason
        std::string systemReason;
        std::string explanation;
    };

    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    Exception(const std::string& message, Details details)
        : std::runtime_error(message), details_(std::move(details)) {}

    const std::string& Device() const { return details_.device; }
    long SystemCode() const { return details_.systemCode; }
    const std::string& SystemReason() const { return details_.systemReason; }
    // Empty for errors that say all in their message.
    const std::string& Explanation() const { return details_.explanation; }

private:
    Details details_;
};

}  // namespace tavrel

#pragma once

#include <stdexcept>
#include <string>

namespace tavrel {

// The one error the program raises. Its message is shown to the owner as it
// stands (the error display adds the final full stop), so it must read well on
// its own: "Error: Can not open com1".
//
// An error from a serial port carries more beside it, for the lines the error
// box shows under the message: the explanation, what went wrong and what to
// do next in plain sentences, which names the device and ends with the
// system's reason (errno or GetLastError, with its words).
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    Exception(const std::string& message, std::string explanation)
        : std::runtime_error(message), explanation_(std::move(explanation)) {}

    // Empty for errors that say all in their message.
    const std::string& Explanation() const { return explanation_; }

    // Whether nothing at all is behind the port the owner chose, so that
    // another port present is the way on.
    bool NothingBehindPort() const { return nothingBehindPort_; }
    Exception& MarkNothingBehindPort() {
        nothingBehindPort_ = true;
        return *this;
    }

private:
    std::string explanation_;
    bool nothingBehindPort_ = false;
};

}  // namespace tavrel

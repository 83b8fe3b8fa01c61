#pragma once

#include <stdexcept>
#include <string>

namespace tavrel {

// The one error the program raises. Its message is shown to the owner as it
// stands (the error display adds the final full stop), so it must read well on
// its own: "Error: Can not open com1".
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tavrel

/*
 * Words an exception for the owner: its message, then any explanation after a blank line.
 */
#include "ui/error_text.h"

#include "erase_link/exception.h"

namespace tavrel {

std::string WithFullStop(const std::string& message) {
    // Compared as unsigned so that a non-ASCII last letter, negative where char is signed, still
    // gets its stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + ".";
    }
    return message;
}

std::string ErrorText(const std::exception& error) {
    std::string text = WithFullStop(error.what());
    if (const auto* ours = dynamic_cast<const Exception*>(&error); ours != nullptr && !ours->Explanation().empty()) {
        text += "\n\n" + ours->Explanation();
    }
    return text;
}

}  // namespace tavrel

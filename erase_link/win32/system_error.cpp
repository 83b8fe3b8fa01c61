#include "erase_link/system_error.h"

#include <system_error>

namespace tavrel {

// The C runtime's words for an errno value are English whatever the user's
// language.
SystemError ErrnoReason(int code) {
    const std::string words = std::generic_category().message(code);
    return {code, words, words};
}

}  // namespace tavrel

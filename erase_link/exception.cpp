/*
 * Fills a message's places from left to right, and throws std::logic_error when places and values
 * differ in number.
 */
#include "erase_link/exception.h"

namespace tavrel {

std::string MessageWith(const char* message, std::initializer_list<std::string> values) {
    const std::string sentence = message;
    std::string text;
    auto value = values.begin();
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        if (sentence.compare(i, 2, "%s") != 0) {
            text += sentence[i];
            continue;
        }
        if (value == values.end()) throw std::logic_error("The message \"" + sentence + "\" has more places than values.");
        // The value is appended unscanned, so a "%s" inside it stays plain text; the extra step
        // below skips the "s".
        text += *value++;
        ++i;
    }
    if (value != values.end()) throw std::logic_error("The message \"" + sentence + "\" has fewer places than values.");
    return text;
}

}  // namespace tavrel

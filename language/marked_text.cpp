/*
 * Fills a sentence in one pass from left to right; inserted values are not scanned again, so a "%"
 * inside one stays as it is.
 */
#include "language/marked_text.h"

#include <stdexcept>
#include <vector>

namespace tavrel {

std::string FillIn(const std::string& sentence, std::initializer_list<std::string> values) {
    const std::vector<std::string> given(values);
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        if (sentence[i] != '%') {
            text += sentence[i];
            continue;
        }
        std::size_t j = i + 1;
        if (j < sentence.size() && sentence[j] == '%') {
            text += '%';
            i = j;
            continue;
        }
        // The count advances for numbered marks too: in "%2$s %s" both take the second value.
        std::size_t which = next++;
        std::size_t digits = j;
        while (digits < sentence.size() && sentence[digits] >= '0' && sentence[digits] <= '9') ++digits;
        if (digits > j && digits < sentence.size() && sentence[digits] == '$') {
            // "%0$s" wraps round to the largest unsigned long, which the range check below then
            // refuses.
            which = std::stoul(sentence.substr(j, digits - j)) - 1;
            j = digits + 1;
        }
        // Too few values throw; surplus ones pass unnoticed.
        if (j >= sentence.size() || (sentence[j] != 's' && sentence[j] != 'd') || which >= given.size()) {
            throw std::logic_error("The text \"" + sentence + "\" does not match its values.");
        }
        text += given[which];
        i = j;
    }
    return text;
}

}  // namespace tavrel

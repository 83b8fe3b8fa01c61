#include "window/box_layout.h"

namespace tavrel {
namespace {

// The longest head of the word that fits, ending after a separator when one
// is in it; at least one character, so that every pass makes headway.
std::size_t FittingHead(const std::string& word, int maxWidth, const std::function<int(const std::string&)>& widthOf) {
    std::size_t fits = 1;
    while (fits < word.size() && widthOf(word.substr(0, fits + 1)) <= maxWidth) ++fits;
    const std::size_t separator = word.find_last_of("/_-", fits - 1);
    return separator != std::string::npos && separator > 0 ? separator + 1 : fits;
}

std::string BreakWord(std::string word, int maxWidth, const std::function<int(const std::string&)>& widthOf) {
    std::string broken;
    while (widthOf(word) > maxWidth && word.size() > 1) {
        const std::size_t head = FittingHead(word, maxWidth, widthOf);
        broken += word.substr(0, head) + "\n";
        word.erase(0, head);
    }
    return broken + word;
}

}  // namespace

std::string BreakLongWords(const std::string& text, int maxWidth,
                           const std::function<int(const std::string&)>& widthOf) {
    std::string result, word;
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            result += BreakWord(word, maxWidth, widthOf) + c;
            word.clear();
        } else {
            word += c;
        }
    }
    return result + BreakWord(word, maxWidth, widthOf);
}

Rect CentredOver(const Rect& area, int width, int height) {
    return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width, height};
}

}  // namespace tavrel

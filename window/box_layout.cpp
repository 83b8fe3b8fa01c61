#include "window/box_layout.h"

#include <algorithm>

namespace tavrel {
namespace {

// Where each character of a UTF-8 text starts, and its end: the places a
// text may be cut without splitting a character.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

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

// One line, as ShortenedInTheMiddle makes each.
std::string LineShortenedInTheMiddle(const std::string& line, int maxWidth,
                                     const std::function<int(const std::string&)>& widthOf) {
    if (widthOf(line) <= maxWidth) return line;
    const std::string ellipsis = "...";
    const std::vector<std::size_t> cuts = CharacterStarts(line);
    // The most characters kept that still fit, two of every three from the
    // tail; none kept at all when not even the ellipsis fits beside them.
    std::string best = ellipsis;
    const std::size_t characters = cuts.size() - 1;
    for (std::size_t kept = 1; kept < characters; ++kept) {
        const std::size_t fromTail = (2 * kept + 2) / 3, fromHead = kept - fromTail;
        const std::string shortened =
            line.substr(0, cuts[fromHead]) + ellipsis + line.substr(cuts[characters - fromTail]);
        if (widthOf(shortened) > maxWidth) break;
        best = shortened;
    }
    return best;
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

Rect KeptOn(const Rect& workArea, const Rect& window) {
    const int width = std::min(window.width, workArea.width), height = std::min(window.height, workArea.height);
    const int left = std::clamp(window.left, workArea.left, workArea.left + workArea.width - width);
    const int top = std::clamp(window.top, workArea.top, workArea.top + workArea.height - height);
    return {left, top, width, height};
}

std::string ShortenedInTheMiddle(const std::string& text, int maxWidth,
                                 const std::function<int(const std::string&)>& widthOf) {
    std::string shortened;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        shortened += LineShortenedInTheMiddle(text.substr(at, end == std::string::npos ? end : end - at), maxWidth, widthOf);
        if (end == std::string::npos) return shortened;
        shortened += '\n';
        at = end + 1;
    }
}

std::string LinesKeptToFit(const std::string& text, int maxLines) {
    std::vector<std::string> lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (static_cast<int>(lines.size()) <= maxLines) return text;
    // One line for the ellipsis; the rest shared, the later half no smaller.
    const std::size_t kept = static_cast<std::size_t>(std::max(maxLines - 1, 0));
    const std::size_t head = kept / 2, tail = kept - head;
    std::string shortened;
    for (std::size_t i = 0; i < head; ++i) shortened += lines[i] + "\n";
    shortened += "...";
    for (std::size_t i = lines.size() - tail; i < lines.size(); ++i) shortened += "\n" + lines[i];
    return shortened;
}

std::vector<std::vector<std::size_t>> ButtonRows(const std::vector<int>& widths, int spacing, int maxRowWidth) {
    std::vector<std::vector<std::size_t>> rows;
    int rowWidth = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (rows.empty() || rowWidth + spacing + widths[i] > maxRowWidth) {
            rows.push_back({i});
            rowWidth = widths[i];
        } else {
            rows.back().push_back(i);
            rowWidth += spacing + widths[i];
        }
    }
    return rows;
}

int BoxTextLeft(const BoxSpacing& spacing) {
    return spacing.margin + (spacing.sign ? spacing.iconSize + spacing.gap : 0) - spacing.labelInset;
}

int ButtonRowsHeight(const BoxSpacing& spacing, std::size_t rows) {
    const int count = static_cast<int>(rows);
    return count * spacing.buttonHeight + (count - 1) * spacing.buttonSpacing;
}

BoxPlan PlanBox(const BoxSpacing& spacing, int textWidth, int textHeight, const std::vector<int>& buttonWidths,
                const std::vector<std::vector<std::size_t>>& rows) {
    const auto rowWidth = [&](const std::vector<std::size_t>& row) {
        int width = -spacing.buttonSpacing;
        for (const std::size_t i : row) width += buttonWidths[i] + spacing.buttonSpacing;
        return width;
    };
    const int textLeft = BoxTextLeft(spacing);
    // The label's box takes on the room it keeps clear, or the last word of
    // the longest line wraps; it stands at least a sign's height, with or
    // without one, so that a one-line notice stands as far above its button
    // as an error's first line does.
    const int textW = textWidth + 2 * spacing.labelInset;
    const int textH = std::max(textHeight, spacing.iconSize);
    int rowsW = 0;
    for (const auto& row : rows) rowsW = std::max(rowsW, rowWidth(row));
    BoxPlan plan;
    plan.width = std::max(textLeft + textW - spacing.labelInset + spacing.margin, rowsW + 2 * spacing.margin);
    const int buttonsH = ButtonRowsHeight(spacing, rows.size());
    plan.height = spacing.margin + textH + spacing.gap + buttonsH + spacing.margin;
    plan.text = {textLeft, spacing.margin, textW, textH};
    plan.buttons.resize(buttonWidths.size());
    int top = plan.height - spacing.margin - buttonsH;
    for (const auto& row : rows) {
        int left = (plan.width - rowWidth(row)) / 2;
        for (const std::size_t i : row) {
            plan.buttons[i] = {left, top, buttonWidths[i], spacing.buttonHeight};
            left += buttonWidths[i] + spacing.buttonSpacing;
        }
        top += spacing.buttonHeight + spacing.buttonSpacing;
    }
    return plan;
}

}  // namespace tavrel

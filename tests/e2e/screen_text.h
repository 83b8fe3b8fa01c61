#pragma once
// Reads text off the screen with tesseract. An FLTK window draws its labels
// straight onto its pixels and keeps no text another program could ask for,
// so what it shows can only be read back from the screen. Glyphs at 192 dpi
// come out right; at 96 dpi tesseract takes "1" for "l" or "i".

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/x_session.h"

namespace tavrel::testing {

// The lines of text in a rectangle of the screen, top to bottom, empty ones
// left out. `ocrLanguage` is tesseract's name for the language ("fra").
inline std::vector<std::string> TextOnScreen(ScreenArea area, const std::string& ocrLanguage) {
    char picture[] = "/tmp/tavrel-screen-XXXXXX";
    const int file = mkstemp(picture);
    if (file < 0) throw std::runtime_error("cannot make a file for the screenshot");
    close(file);
    Run("xwd -silent -root | xwdtopnm 2>/dev/null | pnmcut " + std::to_string(area.left) + " " +
        std::to_string(area.top) + " " + std::to_string(area.width) + " " + std::to_string(area.height) +
        " | ppmtopgm > " + picture);
    // A block of text, laid out as it is on screen.
    std::istringstream read(Run(std::string("tesseract ") + picture + " stdout -l " + ocrLanguage + " --psm 6"));
    unlink(picture);
    std::vector<std::string> lines;
    for (std::string line; std::getline(read, line);) {
        const auto end = line.find_last_not_of(" \t\f");
        if (end != std::string::npos) lines.push_back(line.substr(0, end + 1));
    }
    return lines;
}

inline std::u32string CodePoints(const std::string& utf8) {
    std::u32string points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

// Letters added, dropped or changed to turn one text into the other.
inline std::size_t EditDistance(const std::u32string& a, const std::u32string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Whether a line read off the screen is the expected text. tesseract may
// take one glyph for a look-alike ("O" for "0", "s" for "3"), so one letter
// may differ; an untranslated line, or accents shown as two wrong glyphs
// each, differ by more. Every kind of space reads as a plain one.
inline ::testing::AssertionResult ReadsAs(const std::string& read, const std::string& expected) {
    std::u32string wanted = CodePoints(expected);
    std::replace(wanted.begin(), wanted.end(), U'\u00a0', U' ');
    const std::size_t distance = EditDistance(CodePoints(read), wanted);
    if (distance <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "read \"" << read << "\", expected \"" << expected << "\" (" << distance
                                         << " letters differ)";
}

}  // namespace tavrel::testing

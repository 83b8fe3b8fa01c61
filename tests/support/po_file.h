/*
 * Turns the lines of a catalogue into entries in file order. ReadPoFile fills one entry at a time
 * and stores it when the next msgid or the end of the file arrives. A pointer to the text last
 * opened lets bare quoted lines add to it, each passed through UnquotePoString first; a comment or
 * blank line ends that. A file that cannot be opened or a line it does not know throws.
 */
#pragma once
// Reads a gettext catalogue (.po or .pot): its entries, the texts unescaped.

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrel::test {

struct PoEntry {
    std::string msgid;
    std::string msgidPlural;
    std::vector<std::string> msgstr;  // one per plural form
    bool fuzzy = false;
};

inline std::string UnquotePoString(const std::string& quoted) {
    std::string text;
    const std::size_t open = quoted.find('"');
    for (std::size_t i = open + 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            text += quoted[i];
            continue;
        }
        const char escaped = quoted[++i];
        text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
    }
    return text;
}

// Obsolete entries ("#~") are skipped; the header is the entry whose msgid
// is empty.
inline std::vector<PoEntry> ReadPoFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("Can not read " + path);
    std::vector<PoEntry> entries;
    PoEntry entry;
    std::string* continued = nullptr;
    bool started = false;
    bool nextFuzzy = false;
    auto finish = [&] {
        if (started) entries.push_back(entry);
        entry = PoEntry{};
        started = false;
        continued = nullptr;
    };
    for (std::string line; std::getline(in, line);) {
        // Flags stand above their msgid, so the mark waits here until that entry starts.
        if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) nextFuzzy = true;
        if (line.empty() || line[0] == '#') {
            continued = nullptr;
            continue;
        }
        // The space after msgid keeps msgid_plural out of this branch.
        if (line.rfind("msgid ", 0) == 0) {
            finish();
            started = true;
            entry.fuzzy = nextFuzzy;
            nextFuzzy = false;
            continued = &entry.msgid;
        } else if (line.rfind("msgid_plural ", 0) == 0) {
            continued = &entry.msgidPlural;
        } else if (line.rfind("msgstr", 0) == 0) {
            // Matches msgstr and msgstr[0] alike; forms are kept in file order, the index unread.
            entry.msgstr.emplace_back();
            continued = &entry.msgstr.back();
        } else if (line[0] != '"' || continued == nullptr) {
            throw std::runtime_error(path + ": cannot read the line " + line);
        }
        *continued += UnquotePoString(line);
    }
    // No msgid follows the last entry to store it.
    finish();
    return entries;
}

}  // namespace tavrel::test

#pragma once
// An output stream written through C's stdio, for the terminal's faces.
// <iostream>'s own streams are set up at start-up in every program that
// includes it, which the window would pay for in memory each time it starts.
//
// The program's texts are UTF-8; what reaches the file is in the locale's own
// character set, converted as each flush writes it out.

#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>

#include "language/character_set.h"

namespace tavrel {

class StdioStream : public std::ostream {
public:
    // The file stays open; flushing the stream flushes it.
    explicit StdioStream(std::FILE* file) : std::ostream(nullptr), buffer_(file) { rdbuf(&buffer_); }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::FILE* file) : file_(file) {}
        ~Buffer() override { sync(); }
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;

    protected:
        int_type overflow(int_type c) override {
            if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
            pending_ += traits_type::to_char_type(c);
            return c;
        }
        std::streamsize xsputn(const char* text, std::streamsize count) override {
            pending_.append(text, static_cast<std::size_t>(count));
            return count;
        }
        // Writes out every whole character; a character cut by the flush
        // waits for its last bytes.
        int sync() override {
            const std::size_t whole = WholeCharacters(pending_);
            const std::string text = ToLocaleCharacterSet(pending_.substr(0, whole));
            pending_.erase(0, whole);
            const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
            return written && std::fflush(file_) == 0 ? 0 : -1;
        }

    private:
        // The length of `text` up to its last whole UTF-8 character.
        static std::size_t WholeCharacters(const std::string& text) {
            for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
                const auto byte = static_cast<unsigned char>(text[text.size() - back]);
                if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
                const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                return length > back ? text.size() - back : text.size();
            }
            return text.size();
        }

        std::FILE* file_;
        std::string pending_;
    };

    Buffer buffer_;
};

}  // namespace tavrel

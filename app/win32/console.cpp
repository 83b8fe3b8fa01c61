#include "app/console.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavrel {
namespace {

// The console of the process that started this one, joined once and only
// when a stream is missing. Its output is opened by name: after
// AttachConsole a windowed program's standard handles may still be empty.
// A missing standard handle is then pointed at it for as long as the program
// writes there, so that whatever asks the console through it (its width, say)
// finds it; it is emptied again before the console is let go.
class ParentConsole {
public:
    ParentConsole() = default;
    ~ParentConsole() {
        for (const DWORD standardHandle : lent_) SetStdHandle(standardHandle, nullptr);
        if (output_ != INVALID_HANDLE_VALUE) CloseHandle(output_);
    }
    ParentConsole(const ParentConsole&) = delete;
    ParentConsole& operator=(const ParentConsole&) = delete;

    // INVALID_HANDLE_VALUE when there is no parent console (started from
    // Explorer or a shortcut) or it cannot be opened.
    HANDLE OutputFor(DWORD standardHandle) {
        if (!tried_) {
            tried_ = true;
            if (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED) {
                // ERROR_ACCESS_DENIED: this process has a console already.
                output_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
            }
        }
        if (output_ != INVALID_HANDLE_VALUE && SetStdHandle(standardHandle, output_)) lent_.push_back(standardHandle);
        return output_;
    }

private:
    bool tried_ = false;
    HANDLE output_ = INVALID_HANDLE_VALUE;
    std::vector<DWORD> lent_;
};

// A handle the parent handed over for the stream, or none.
HANDLE Inherited(DWORD standardHandle) {
    const HANDLE handle = GetStdHandle(standardHandle);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    return GetFileType(handle) == FILE_TYPE_UNKNOWN ? INVALID_HANDLE_VALUE : handle;
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Writes what the faces put in on each flush: to a console as UTF-16 with
// WriteConsoleW, which shows every character whatever the console's code
// page (a code page switched for us would stay switched for the shell after
// we end); elsewhere the UTF-8 bytes as they are. A flush that does not get
// everything out makes the stream fail.
class HandleWriter : public std::streambuf {
public:
    explicit HandleWriter(HANDLE handle) : handle_(handle), console_(IsConsole(handle)) {}

    bool Console() const { return console_; }
    bool Reachable() const { return handle_ != INVALID_HANDLE_VALUE; }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) pending_ += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pending_.append(text, static_cast<std::size_t>(count));
        return count;
    }
    int sync() override {
        const bool written = pending_.empty() || (Reachable() && (console_ ? WriteWide() : WriteBytes()));
        pending_.clear();
        return written ? 0 : -1;
    }

private:
    bool WriteWide() const {
        const int length = static_cast<int>(pending_.size());
        const int wideLength = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), length, nullptr, 0);
        if (wideLength <= 0) return false;
        std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), length, wide.data(), wideLength);
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 4096));
            if (!WriteConsoleW(handle_, wide.data() + done, chunk, &written, nullptr) || written == 0) return false;
            done += written;
        }
        return true;
    }

    // Line ends as Windows' text files have them, CR LF, as the C library's
    // text mode would write them.
    bool WriteBytes() const {
        std::string bytes;
        for (const char c : pending_) {
            if (c == '\n') bytes += '\r';
            bytes += c;
        }
        for (std::size_t done = 0; done < bytes.size();) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 65536));
            if (!WriteFile(handle_, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
            done += written;
        }
        return true;
    }

    HANDLE handle_;
    bool console_;
    std::string pending_;
};

HANDLE StreamHandle(DWORD standardHandle, ParentConsole& console) {
    const HANDLE inherited = Inherited(standardHandle);
    return inherited != INVALID_HANDLE_VALUE ? inherited : console.OutputFor(standardHandle);
}

}  // namespace

struct ConsoleStreams::Streams {
    ParentConsole console;
    HandleWriter outWriter{StreamHandle(STD_OUTPUT_HANDLE, console)};
    HandleWriter errWriter{StreamHandle(STD_ERROR_HANDLE, console)};
    std::ostream out{&outWriter};
    std::ostream err{&errWriter};
};

ConsoleStreams::ConsoleStreams() : streams_(std::make_unique<Streams>()) {}

ConsoleStreams::~ConsoleStreams() {
    streams_->out.flush();
    streams_->err.flush();
}

std::ostream& ConsoleStreams::Out() { return streams_->out; }
std::ostream& ConsoleStreams::Err() { return streams_->err; }

bool ConsoleStreams::OutIsTerminal() const { return streams_->outWriter.Console(); }

bool ConsoleStreams::OutReachable() const { return streams_->outWriter.Reachable(); }

}  // namespace tavrel

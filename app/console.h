#pragma once
// The standard output and error as the terminal's faces write them.

#include <memory>
#include <ostream>

namespace tavrel {

// The two streams the program's answers go to. A POSIX program inherits them
// from whoever started it. A Windows windowed program starts without a
// console: a stream its parent handed over (a file, a pipe) is used as it is,
// and a missing one is written to the console of the parent (cmd,
// PowerShell), which the program joins. Text goes to a Windows console as
// wide characters, so that it shows whatever the console's code page; to a
// file or a pipe as it is (UTF-8). A stream that reaches nothing fails on its
// first flush. Each platform has its own source file.
class ConsoleStreams {
public:
    ConsoleStreams();
    ~ConsoleStreams();  // flushes both
    ConsoleStreams(const ConsoleStreams&) = delete;
    ConsoleStreams& operator=(const ConsoleStreams&) = delete;

    std::ostream& Out();
    std::ostream& Err();

    // Whether the standard output is a terminal or console a person reads,
    // where a line may be redrawn in place, rather than a file or a pipe.
    bool OutIsTerminal() const;

    // Whether the standard output leads anywhere: a Windows program started
    // from Explorer or a shortcut has neither a console nor a stream.
    bool OutReachable() const;

private:
    struct Streams;
    std::unique_ptr<Streams> streams_;
};

}  // namespace tavrel

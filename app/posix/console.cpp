#include "app/console.h"

#include <unistd.h>

#include <cstdio>

#include "terminal/stdio_stream.h"

namespace tavrel {

// A POSIX program inherits its streams from whoever started it; a closed one
// fails when written (EBADF), which the faces report.
struct ConsoleStreams::Streams {
    StdioStream out{stdout};
    StdioStream err{stderr};
};

ConsoleStreams::ConsoleStreams() : streams_(std::make_unique<Streams>()) {}

ConsoleStreams::~ConsoleStreams() {
    streams_->out.flush();
    streams_->err.flush();
}

std::ostream& ConsoleStreams::Out() { return streams_->out; }
std::ostream& ConsoleStreams::Err() { return streams_->err; }

bool ConsoleStreams::OutIsTerminal() const { return isatty(STDOUT_FILENO) == 1; }

bool ConsoleStreams::OutReachable() const { return true; }

}  // namespace tavrel

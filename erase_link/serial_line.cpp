#include "erase_link/serial_line.h"

#include "erase_link/exception.h"

namespace tavrel {

SerialLine::SerialLine() = default;
SerialLine::~SerialLine() = default;

void SerialLine::Open(const std::string& port) {
    Close();
    port_ = OpenPort(port);
}

void SerialLine::Send(const ByteString& bytes) {
    if (!port_) throw Exception("Error: Can not write to a port that is not open");
    port_->WriteAll(bytes);
}

void SerialLine::Close() { port_.reset(); }

bool SerialLine::IsOpen() const { return port_ != nullptr; }

}  // namespace tavrel

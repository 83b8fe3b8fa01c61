// Win32 backend: the serial communications functions, called as the settings
// record demands.
#include "erase_link/serial_line.h"

#include "erase_link/exception.h"
#include "erase_link/terminal_mode_dcb.h"

namespace tavrel {

struct SerialLine::Port {
    std::string name;
    HANDLE handle;

    Port(std::string port_name, HANDLE opened) : name(std::move(port_name)), handle(opened) {}
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;
    ~Port() { CloseHandle(handle); }

    void Configure() const {
        DCB current{};
        current.DCBlength = kDcbLength;
        if (!GetCommState(handle, &current)) current = FallbackDcb();
        DCB wanted = TerminalModeDcb(current);
        if (!SetCommState(handle, &wanted)) throw Exception("Error: Can not configure " + name);
    }

    void WriteAll(const ByteString& bytes) const {
        DWORD written = 0;
        const BOOL ok = WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        if (!ok || written != bytes.size()) throw Exception("Error: Can not write to " + name);
    }
};

SerialLine::SerialLine() = default;
SerialLine::~SerialLine() = default;

void SerialLine::Open(const std::string& port) {
    Close();
    // No sharing: the port is ours alone until it is closed.
    const HANDLE handle = CreateFileA(port.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw Exception("Error: Can not open " + port);
    auto opened = std::make_unique<Port>(port, handle);
    opened->Configure();
    port_ = std::move(opened);
}

void SerialLine::Send(const ByteString& bytes) {
    if (!port_) throw Exception("Error: Can not write to a port that is not open");
    port_->WriteAll(bytes);
}

void SerialLine::Close() { port_.reset(); }

bool SerialLine::IsOpen() const { return port_ != nullptr; }

}  // namespace tavrel

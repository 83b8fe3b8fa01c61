// Win32 backend: the serial communications functions, called as the settings
// record demands.
#include "erase_link/serial_line.h"

#include "erase_link/exception.h"
#include "erase_link/terminal_mode_dcb.h"

namespace tavrel {
namespace {

class Win32Port final : public SerialLine::Port {
public:
    std::string name;
    HANDLE handle;

    Win32Port(std::string port_name, HANDLE opened) : name(std::move(port_name)), handle(opened) {}
    Win32Port(const Win32Port&) = delete;
    Win32Port& operator=(const Win32Port&) = delete;
    ~Win32Port() override { CloseHandle(handle); }

    void Configure() const {
        DCB current{};
        current.DCBlength = kDcbLength;
        if (!GetCommState(handle, &current)) current = FallbackDcb();
        DCB wanted = TerminalModeDcb(current);
        if (!SetCommState(handle, &wanted)) throw Exception("Error: Can not configure " + name);
    }

    void WriteAll(const ByteString& bytes) override {
        DWORD written = 0;
        const BOOL ok = WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        if (!ok || written != bytes.size()) throw Exception("Error: Can not write to " + name);
    }
};

}  // namespace

std::unique_ptr<SerialLine::Port> SerialLine::OpenPort(const std::string& port) {
    // No sharing: the port is ours alone until it is closed.
    const HANDLE handle = CreateFileA(port.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw Exception("Error: Can not open " + port);
    auto opened = std::make_unique<Win32Port>(port, handle);
    opened->Configure();
    return opened;
}

}  // namespace tavrel

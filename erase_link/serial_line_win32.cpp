// Win32 backend: the serial communications functions, called as the settings
// record demands.
#include "erase_link/serial_line.h"

#include "erase_link/exception.h"
#include "erase_link/terminal_mode_dcb.h"

namespace tavrel {
namespace {

class Win32SerialLine final : public SerialLine {
public:
    std::string name;
    HANDLE handle;

    Win32SerialLine(std::string port_name, HANDLE opened) : name(std::move(port_name)), handle(opened) {}
    ~Win32SerialLine() override { Close(); }

    void Close() override {
        if (handle == INVALID_HANDLE_VALUE) return;
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }

    void Configure() const {
        DCB current{};
        current.DCBlength = kDcbLength;
        if (!GetCommState(handle, &current)) current = FallbackDcb();
        DCB wanted = TerminalModeDcb(current);
        if (!SetCommState(handle, &wanted)) throw Exception("Error: Can not configure " + name);
    }

    void Send(const ByteString& bytes) override {
        DWORD written = 0;
        const BOOL ok = handle != INVALID_HANDLE_VALUE &&
                        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        if (!ok || written != bytes.size()) throw Exception("Error: Can not write to " + name);
        // Wait until the bytes have left the driver, so the pause that follows
        // is a pause on the wire, with a USB adapter's buffer too.
        if (!FlushFileBuffers(handle)) throw Exception("Error: Can not write to " + name);
    }
};

}  // namespace

std::string DeviceFor(const std::string& port) { return port; }

std::unique_ptr<SerialLine> SerialLine::Open(const std::string& port) {
    // No sharing: the port is ours alone until it is closed.
    const HANDLE handle = CreateFileA(port.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw Exception("Error: Can not open " + port);
    auto opened = std::make_unique<Win32SerialLine>(port, handle);
    opened->Configure();
    return opened;
}

}  // namespace tavrel

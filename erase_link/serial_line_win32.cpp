// Win32 backend: the serial communications functions, called as the settings
// record demands.
#include "erase_link/serial_line.h"

#include "erase_link/port_error.h"
#include "erase_link/terminal_mode_dcb.h"

namespace tavrel {
namespace {

SystemError LastErrorReason() {
    const DWORD code = GetLastError();
    char words[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        words, sizeof words, nullptr);
    std::string text(words, length);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.')) {
        text.pop_back();
    }
    return {static_cast<long>(code), text.empty() ? "system error " + std::to_string(code) : text};
}

PortFacts FactsAbout(const std::string& port, const PortChoice& choice, SystemError reason) {
    PortFacts facts;
    facts.system = PortSystem::Windows;
    facts.port = port;
    facts.device = choice.device;
    facts.deviceFromVariable = choice.fromVariable;
    facts.reason = std::move(reason);
    return facts;
}

// A COM port opens for one program at a time: a second open is refused as
// access denied.
PortTrouble TroubleFromOpenError(long code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return PortTrouble::NoDevice;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION: return PortTrouble::InUse;
    }
    return PortTrouble::Refused;
}

// TAVREL_COMN names any port ("COM12"), which only the device namespace
// reaches; com1..com3 themselves open by their plain names.
std::string PathToOpen(const std::string& port, const PortChoice& choice) {
    if (!choice.fromVariable) return port;
    const std::string prefix = "\\\\.\\";
    return choice.device.compare(0, prefix.size(), prefix) == 0 ? choice.device : prefix + choice.device;
}

class Win32SerialLine final : public SerialLine {
public:
    std::string name;
    PortChoice choice;
    HANDLE handle;

    Win32SerialLine(std::string port_name, PortChoice chosen, HANDLE opened)
        : name(std::move(port_name)), choice(std::move(chosen)), handle(opened) {}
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
        if (!SetCommState(handle, &wanted)) Fail(PortStep::Configure);
    }

    [[noreturn]] void Fail(PortStep step) const {
        throw PortError(step, PortTrouble::Refused, FactsAbout(name, choice, LastErrorReason()));
    }

    void Send(const ByteString& bytes) override {
        if (handle == INVALID_HANDLE_VALUE) {
            throw PortError(PortStep::Write, PortTrouble::Refused, FactsAbout(name, choice, {0, "the port is closed"}));
        }
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
            Fail(PortStep::Write);
        }
        if (written != bytes.size()) {
            throw PortError(PortStep::Write, PortTrouble::Refused,
                            FactsAbout(name, choice, {0, "the driver took only part of the bytes"}));
        }
        // Wait until the bytes have left the driver, so the pause that follows
        // is a pause on the wire, with a USB adapter's buffer too.
        if (!FlushFileBuffers(handle)) Fail(PortStep::Write);
    }
};

}  // namespace

std::unique_ptr<SerialLine> SerialLine::Open(const std::string& port) { return OpenFrom(port, PortPlaces{}); }

std::unique_ptr<SerialLine> SerialLine::OpenFrom(const std::string& port, const PortPlaces& places) {
    const PortChoice choice = ChoosePort(port, places);
    // No sharing: the port is ours alone until it is closed.
    const HANDLE handle = choice.device.empty() ? INVALID_HANDLE_VALUE
                                                : CreateFileA(PathToOpen(port, choice).c_str(), GENERIC_READ | GENERIC_WRITE,
                                                              0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        PortFacts facts = FactsAbout(port, choice, choice.device.empty() ? SystemError{} : LastErrorReason());
        const PortTrouble trouble = choice.device.empty() ? PortTrouble::NoDevice : TroubleFromOpenError(facts.reason.code);
        if (trouble == PortTrouble::NoDevice) facts.portsPresent = FindSerialPorts(places);
        throw PortError(PortStep::Open, trouble, facts);
    }
    auto opened = std::make_unique<Win32SerialLine>(port, choice, handle);
    opened->Configure();
    return opened;
}

}  // namespace tavrel

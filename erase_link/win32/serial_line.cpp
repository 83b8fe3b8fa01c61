// Win32 backend: the serial communications functions, called as the settings
// record demands.
#include "erase_link/serial_line.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "erase_link/port_failure.h"
#include "erase_link/stop_signal.h"
#include "erase_link/win32/terminal_mode_dcb.h"

namespace tavrel {
namespace {

std::string SystemWordsFor(DWORD code, DWORD language) {
    char words[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                        language, words, sizeof words, nullptr);
    std::string text(words, length);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

// The words in the user's language and in English: the owner's text takes
// those of the language its sentence is in (English where the program has no
// catalogue for the user's language, or is not translated because the code
// page is not UTF-8). Empty words when the system has none for the code: the
// owner's text then gives the code alone.
SystemError LastErrorReason() {
    const DWORD code = GetLastError();
    return {static_cast<long>(code), SystemWordsFor(code, 0),
            SystemWordsFor(code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US))};
}

PortFacts FactsAbout(const std::string& port, const PortChoice& choice, SystemError reason) {
    return PortFactsFor(PortSystem::Windows, port, choice, std::move(reason));
}

// A COM port opens for one program at a time: a second open is refused,
// as a sharing violation or, by the serial driver, as access denied. Access
// denied is also what a device this user may not open gives, so it is
// worded as what it is (PermissionDenied), the port in use named among its
// likely causes. A device there that is no serial port at all (Wine's COM
// port mapped to a socket or a terminal) is as good as none.
PortTrouble TroubleFromOpenError(long code) {
    constexpr long kNoSuchDevice = 433;  // ERROR_NO_SUCH_DEVICE, which mingw-w64's headers lack
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case kNoSuchDevice: return PortTrouble::NoDevice;
        case ERROR_ACCESS_DENIED: return PortTrouble::PermissionDenied;
        case ERROR_SHARING_VIOLATION: return PortTrouble::InUse;
    }
    return PortTrouble::Refused;
}

// A folder where the port should be (a COM port Wine maps to one), which
// Windows refuses to open as a file.
bool IsAFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// com1..com3 open by their plain names, and so does COM1..COM9 named on the
// command line; a higher number, or whatever TAVREL_COMN names ("COM12"),
// only the device namespace reaches.
std::string PathToOpen(const std::string& port, const PortChoice& choice) {
    const std::string prefix = "\\\\.\\";
    if (!choice.fromVariable && !PortVariableFor(port).empty()) return port;
    if (choice.device.compare(0, prefix.size(), prefix) == 0) return choice.device;
    if (!choice.fromVariable && choice.device.size() == 4) return choice.device;
    return prefix + choice.device;
}

// A port is reached by a device name ("COM7", "\\.\COM7"). A path to a
// file or folder opens as something else, or is refused as if in use; a name
// longer than any device's names nothing. Either is told as what it is.
constexpr std::size_t kLongestDeviceName = 64;

std::optional<PortTrouble> TroubleWithTheName(const std::string& device) {
    const std::string prefix = "\\\\.\\";
    const std::string name = device.compare(0, prefix.size(), prefix) == 0 ? device.substr(prefix.size()) : device;
    if (name.find_first_of("\\/:*?\"<>|") != std::string::npos) return PortTrouble::NotASerialPort;
    if (name.empty() || name.size() > kLongestDeviceName) return PortTrouble::NoDevice;
    return std::nullopt;
}

// Two copies of this program on one port would interleave their bytes, and a
// driver may not refuse the second open (Wine's does not): each port is
// claimed by name for as long as it is open.
class PortClaim {
public:
    explicit PortClaim(const std::string& device) {
        std::string port = device.substr(device.rfind('\\') + 1);  // "COM7" also as "\\.\COM7", in any case
        std::transform(port.begin(), port.end(), port.begin(), [](unsigned char c) { return std::toupper(c); });
        mutex_ = CreateMutexA(nullptr, FALSE, ("Local\\Tavrel.port." + port).c_str());
        // An abandoned claim (a copy that crashed) is ours to take over.
        const DWORD taken = mutex_ != nullptr ? WaitForSingleObject(mutex_, 0) : WAIT_FAILED;
        owned_ = taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED;
    }
    ~PortClaim() {
        if (owned_) ReleaseMutex(mutex_);
        if (mutex_ != nullptr) CloseHandle(mutex_);
    }
    PortClaim(const PortClaim&) = delete;
    PortClaim& operator=(const PortClaim&) = delete;

    bool Owned() const { return owned_; }

private:
    HANDLE mutex_ = nullptr;
    bool owned_ = false;
};

class Win32SerialLine final : public SerialLine {
public:
    std::string name;
    PortChoice choice;
    std::unique_ptr<PortClaim> claim;
    HANDLE handle;
    const StopSignal* stop;
    std::size_t boundFor = 0;  // the size of send the write time-outs are set for

    Win32SerialLine(std::string port_name, PortChoice chosen, std::unique_ptr<PortClaim> claimed, HANDLE opened,
                    const StopSignal* stopSignal)
        : name(std::move(port_name)), choice(std::move(chosen)), claim(std::move(claimed)), handle(opened),
          stop(stopSignal) {}
    ~Win32SerialLine() override { Close(); }

    void Close() override {
        if (handle == INVALID_HANDLE_VALUE) return;
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        claim.reset();
    }

    void Configure() {
        DCB current{};
        current.DCBlength = kDcbLength;
        if (!GetCommState(handle, &current)) current = FallbackDcb();
        DCB wanted = TerminalModeDcb(current);
        if (!SetCommState(handle, &wanted)) Fail(PortStep::Configure);
        // Bound for the first send, a single byte; a port that takes no
        // time-outs is refused before anything is sent.
        BoundWrites(1, PortStep::Configure);
    }

    // Only the write time-outs: a write of this many bytes ends within its
    // send bound, whatever the line does. Set again only when a send of
    // another size comes.
    void BoundWrites(std::size_t byteCount, PortStep step) {
        COMMTIMEOUTS timeouts{};
        GetCommTimeouts(handle, &timeouts);
        timeouts.WriteTotalTimeoutMultiplier = 0;
        timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(SendBound(byteCount).count());
        if (!SetCommTimeouts(handle, &timeouts)) Fail(step);
        boundFor = byteCount;
    }

    [[noreturn]] void Fail(PortStep step) const {
        throw PortFailure(step, PortTrouble::Refused, FactsAbout(name, choice, LastErrorReason()));
    }

    bool Send(const ByteString& bytes) override {
        if (handle == INVALID_HANDLE_VALUE) FailBecause(PortCause::PortClosed);
        if (bytes.size() != boundFor) BoundWrites(bytes.size(), PortStep::Write);
        const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(SendBound(bytes.size()).count());
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
            Fail(PortStep::Write);
        }
        if (written != bytes.size()) FailBecause(PortCause::LineStalled);
        if (!DrainBy(deadline)) return false;
        // What is left is in the UART's own buffer, a few bytes at most, so
        // the pause that follows is a pause on the wire.
        if (!FlushFileBuffers(handle)) Fail(PortStep::Write);
        return true;
    }

private:
    [[noreturn]] void FailBecause(PortCause cause) const {
        PortFacts facts = FactsAbout(name, choice, {});
        facts.cause = cause;
        throw PortFailure(PortStep::Write, PortTrouble::Refused, std::move(facts));
    }

    // Until the driver's queue is empty, looked at again as its bytes should
    // be gone; a stop ends the wait at once. False when a stop came while
    // some were still queued.
    bool DrainBy(ULONGLONG deadline) const {
        const HANDLE stopped = stop != nullptr ? reinterpret_cast<HANDLE>(stop->Waitable()) : nullptr;
        for (;;) {
            DWORD errors = 0;
            COMSTAT status{};
            if (!ClearCommError(handle, &errors, &status)) Fail(PortStep::Write);
            if (status.cbOutQue == 0) return true;
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline) FailBecause(PortCause::LineStalled);
            const DWORD wait = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, status.cbOutQue + 1));
            if (stopped == nullptr) {
                Sleep(wait);
            } else if (WaitForSingleObject(stopped, wait) == WAIT_OBJECT_0) {
                return false;
            }
        }
    }
};

}  // namespace

std::unique_ptr<SerialLine> SerialLine::OpenChosen(const std::string& port, const PortChoice& choice,
                                                   const PortPlaces& places, const StopSignal* stop) {
    if (const auto trouble = choice.device.empty() ? std::nullopt : TroubleWithTheName(choice.device)) {
        PortFacts facts = FactsAbout(port, choice, {});
        if (*trouble == PortTrouble::NotASerialPort) facts.cause = PortCause::NamedAsAPath;
        facts.portsPresent = FindSerialPorts(places);
        throw PortFailure(PortStep::Open, *trouble, std::move(facts));
    }
    auto claim = std::make_unique<PortClaim>(choice.device);
    if (!choice.device.empty() && !claim->Owned()) {
        PortFacts facts = FactsAbout(port, choice, {});
        facts.reason.code = ERROR_ACCESS_DENIED;
        facts.cause = PortCause::AnotherCopyOfThisProgram;
        throw PortFailure(PortStep::Open, PortTrouble::InUse, std::move(facts));
    }
    // No sharing: the port is ours alone until it is closed.
    const HANDLE handle = choice.device.empty() ? INVALID_HANDLE_VALUE
                                                : CreateFileA(PathToOpen(port, choice).c_str(), GENERIC_READ | GENERIC_WRITE,
                                                              0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        PortFacts facts = FactsAbout(port, choice, choice.device.empty() ? SystemError{} : LastErrorReason());
        PortTrouble trouble = choice.device.empty() ? PortTrouble::NoDevice : TroubleFromOpenError(facts.reason.code);
        if (trouble == PortTrouble::PermissionDenied && IsAFolder(PathToOpen(port, choice))) {
            trouble = PortTrouble::NotASerialPort;
            facts.cause = PortCause::AFolder;
        }
        if (trouble == PortTrouble::NoDevice || trouble == PortTrouble::NotASerialPort) {
            facts.portsPresent = FindSerialPorts(places);
        }
        throw PortFailure(PortStep::Open, trouble, std::move(facts));
    }
    auto opened = std::make_unique<Win32SerialLine>(port, choice, std::move(claim), handle, stop);
    opened->Configure();
    return opened;
}

}  // namespace tavrel

// termios backend: the Windows port settings carried over to a POSIX tty.
#include "erase_link/serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

#include "erase_link/port_failure.h"
#include "erase_link/posix/port_inquiry.h"
#include "erase_link/stop_signal.h"
#include "erase_link/system_error.h"

namespace tavrel {
namespace {

PortFacts FactsAbout(const std::string& port, const PortChoice& choice, SystemError reason) {
    return PortFactsFor(PortSystem::Posix, port, choice, std::move(reason));
}

PortTrouble TroubleFromOpenError(int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR: return PortTrouble::NoDevice;
        case EIO:
        case ENXIO:
        case ENODEV: return PortTrouble::NoUart;
        case EACCES:
        case EPERM: return PortTrouble::PermissionDenied;
        case EBUSY:
        case EWOULDBLOCK: return PortTrouble::InUse;
    }
    return PortTrouble::Refused;
}

// Finds out what the owner needs to know for this kind of failure: the ports
// present, the device's group or the program holding it, unless the caller
// found it already.
[[noreturn]] void FailAt(PortStep step, PortTrouble trouble, PortFacts facts, const PortPlaces& places) {
    switch (trouble) {
        case PortTrouble::NoDevice:
        case PortTrouble::NoUart:
        case PortTrouble::NotASerialPort: facts.portsPresent = FindSerialPorts(places); break;
        case PortTrouble::PermissionDenied: facts.access = DeviceAccessOf(facts.device); break;
        case PortTrouble::InUse:
            if (!facts.holder) facts.holder = FindPortHolder(facts.device);
            break;
        case PortTrouble::Refused: break;
    }
    throw PortFailure(step, trouble, std::move(facts));
}

[[noreturn]] void FailToOpen(PortTrouble trouble, PortFacts facts, const PortPlaces& places) {
    FailAt(PortStep::Open, trouble, std::move(facts), places);
}

// The multiplexer hands every opener a fresh pseudo-terminal of its own:
// it opens and looks like a terminal, but nothing is on the far end.
bool IsPseudoTerminalMultiplexer(int fd) {
    unsigned int number = 0;
    return ioctl(fd, TIOCGPTN, &number) == 0;
}

void ApplyLineSettings(termios& settings) {
    cfmakeraw(&settings);  // no output processing: the line feed stays one byte
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
}

// tcsetattr reports success as soon as any one change took, so what counts is
// what the driver reads back.
bool SettingsTook(const termios& wanted, const termios& actual) {
    const tcflag_t cflags = CSIZE | PARENB | CSTOPB | CRTSCTS | CLOCAL | CREAD;
    const tcflag_t iflags = IXON | IXOFF | IXANY | INPCK;
    const tcflag_t lflags = ICANON | ECHO | ISIG | IEXTEN;
    return cfgetospeed(&actual) == cfgetospeed(&wanted) && cfgetispeed(&actual) == cfgetispeed(&wanted) &&
           (actual.c_cflag & cflags) == (wanted.c_cflag & cflags) &&
           (actual.c_iflag & iflags) == (wanted.c_iflag & iflags) &&
           (actual.c_oflag & OPOST) == (wanted.c_oflag & OPOST) &&
           (actual.c_lflag & lflags) == (wanted.c_lflag & lflags);
}

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

int RetryOnInterrupt(int (*call)(int), int fd) {
    int result;
    do {
        result = call(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

class PosixSerialLine final : public SerialLine {
public:
    std::string name;
    PortChoice choice;
    int fd = -1;
    const StopSignal* stop = nullptr;
    bool madeExclusive = false;

    PosixSerialLine(std::string port_name, PortChoice chosen, int descriptor, const StopSignal* stopSignal)
        : name(std::move(port_name)), choice(std::move(chosen)), fd(descriptor), stop(stopSignal) {}
    ~PosixSerialLine() override { Close(); }

    void Close() override {
        if (fd < 0) return;
        // The exclusive flag lives on the tty, not on our descriptor: a pty
        // keeps it after we close, which would lock the owner out next time.
        // Only ours to clear if we set it: a failed open must not unlock the
        // port for whoever holds it.
        if (madeExclusive) ioctl(fd, TIOCNXCL);
        close(fd);
        fd = -1;
    }

    [[noreturn]] void Fail(PortStep step, SystemError reason, PortCause cause = PortCause::None) const {
        PortFacts facts = FactsAbout(name, choice, std::move(reason));
        facts.cause = cause;
        throw PortFailure(step, PortTrouble::Refused, std::move(facts));
    }
    [[noreturn]] void Fail(PortStep step) const { Fail(step, ErrnoReason(errno)); }
    // A send that the driver refused: an adapter pulled out, a UART or a
    // far end that is gone, say so.
    [[noreturn]] void FailSending() const {
        const int code = errno;
        const bool gone = code == EIO || code == ENODEV || code == ENXIO;
        Fail(PortStep::Write, ErrnoReason(code), gone ? PortCause::DeviceGone : PortCause::None);
    }
    [[noreturn]] void Fail(PortStep step, PortCause cause) const { Fail(step, {}, cause); }

    [[noreturn]] void FailInUse(const PortPlaces& places, PortCause cause, std::optional<PortHolder> holder) const {
        PortFacts facts = FactsAbout(name, choice, ErrnoReason(EBUSY));
        facts.cause = cause;
        facts.holder = std::move(holder);
        FailToOpen(PortTrouble::InUse, std::move(facts), places);
    }

    // Ours alone, or not at all: a port that another program marked for
    // itself, locked, or simply has open would mix its bytes with ours.
    void TakeExclusively(const PortPlaces& places) {
        int markedExclusive = 0;
        if (ioctl(fd, TIOCGEXCL, &markedExclusive) == 0 && markedExclusive != 0) {
            FailInUse(places, PortCause::MarkedForAnotherProgram, std::nullopt);
        }
        // flock holds against root and every program that honours it;
        // TIOCEXCL turns away other users' opens even when they do not.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int code = errno;
            FailToOpen(TroubleFromOpenError(code), FactsAbout(name, choice, ErrnoReason(code)), places);
        }
        if (auto holder = FindPortHolder(choice.device)) {
            FailInUse(places, PortCause::OpenInAnotherProgram, std::move(holder));
        }
        madeExclusive = ioctl(fd, TIOCEXCL) == 0;
    }

    // The descriptor stays non-blocking: every wait on the line is a poll
    // that a stop request or the send's deadline can end.
    void Configure() const {
        termios wanted{};
        if (tcgetattr(fd, &wanted) != 0) Fail(PortStep::Configure);
        ApplyLineSettings(wanted);
        termios actual{};
        if (tcsetattr(fd, TCSANOW, &wanted) != 0 || tcgetattr(fd, &actual) != 0) Fail(PortStep::Configure);
        if (!SettingsTook(wanted, actual)) Fail(PortStep::Configure, PortCause::SettingsNotKept);
        RaiseDtrAndRts();
    }

    void RaiseDtrAndRts() const {
        // A pseudo-terminal has no modem lines and says so; that is no fault.
        int lines = TIOCM_DTR | TIOCM_RTS;
        if (ioctl(fd, TIOCMBIS, &lines) != 0 && errno != ENOTTY && errno != EINVAL) Fail(PortStep::Configure);
    }

    bool Send(const ByteString& bytes) override {
        if (fd < 0) Fail(PortStep::Write, PortCause::PortClosed);
        const Clock::time_point deadline = Clock::now() + SendBound(bytes.size());
        std::size_t done = 0;
        while (done < bytes.size()) {
            // The time is taken before the look at the line, never after it:
            // a program stopped (Ctrl-Z) between the two would otherwise
            // judge a line that took everything meanwhile by a stale look.
            const Clock::time_point lookedAt = Clock::now();
            const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
            if (written > 0) {
                done += static_cast<std::size_t>(written);
            } else if (written < 0 && errno == EINTR) {
                continue;
            } else if (written < 0 && errno == EAGAIN) {
                if (lookedAt >= deadline) Fail(PortStep::Write, PortCause::LineStalled);
                if (!WaitUntilWritable(deadline)) return false;
            } else if (written < 0) {
                FailSending();
            } else {
                Fail(PortStep::Write, PortCause::DriverTookNothing);
            }
        }
        if (!DrainBy(deadline)) return false;
        // What is left is in the UART's own buffer, a few bytes at most, so
        // the pause that follows is a pause on the wire.
        if (RetryOnInterrupt(tcdrain, fd) != 0) FailSending();
        return true;
    }

private:
    bool StopRequested() const { return stop != nullptr && stop->Requested(); }

    // Waits for the event on the line, a stop or the deadline, whichever
    // comes first. False when the run is to stop. Whether the deadline has
    // passed is for the caller to judge once it has looked at the line
    // again: a wait can end late because the program was stopped meanwhile,
    // while the line went on.
    bool WaitFor(short event, Clock::time_point deadline, int atMostMs) const {
        pollfd waits[2] = {{event != 0 ? fd : -1, event, 0},
                           {stop != nullptr ? static_cast<int>(stop->Waitable()) : -1, POLLIN, 0}};
        const int ready = poll(waits, 2, std::min(MillisecondsUntil(deadline), atMostMs));
        if (ready < 0 && errno != EINTR) Fail(PortStep::Write);
        return !StopRequested();
    }

    bool WaitUntilWritable(Clock::time_point deadline) const { return WaitFor(POLLOUT, deadline, 1000); }

    // Until the driver's queue is empty; it is the line, not this program,
    // that empties it, so it is looked at again as its bytes should be gone.
    // False when a stop came while some were still queued.
    bool DrainBy(Clock::time_point deadline) const {
        for (;;) {
            const Clock::time_point lookedAt = Clock::now();  // before the look, as in Send
            int queued = 0;
            if (ioctl(fd, TIOCOUTQ, &queued) != 0) FailSending();
            if (queued <= 0) return true;
            if (lookedAt >= deadline) Fail(PortStep::Write, PortCause::LineStalled);
            const auto expected = std::chrono::ceil<std::chrono::milliseconds>(kByteOnTheWire * queued);
            if (!WaitFor(0, deadline, static_cast<int>(std::max<long long>(expected.count(), 1)))) return false;
        }
    }
};

}  // namespace

std::unique_ptr<SerialLine> SerialLine::OpenChosen(const std::string& port, const PortChoice& choice,
                                                   const PortPlaces& places, const StopSignal* stop) {
    if (choice.device.empty()) FailToOpen(PortTrouble::NoDevice, FactsAbout(port, choice, {}), places);
    // Non-blocking, so that the open does not wait for a carrier that a
    // calculator never raises; the port must never become our controlling tty.
    const int fd = open(choice.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        FailToOpen(TroubleFromOpenError(code), FactsAbout(port, choice, ErrnoReason(code)), places);
    }
    auto opened = std::make_unique<PosixSerialLine>(port, choice, fd, stop);
    // Something that is no terminal at all is no serial port, whoever else has it open.
    if (!isatty(fd)) opened->Fail(PortStep::Configure);
    // Nor is the terminal the owner types into, or the system's console:
    // turned away before anything about them changes.
    PortCause notAPort = IsPseudoTerminalMultiplexer(fd) ? PortCause::PseudoTerminalMultiplexer : TerminalOfTheSystem(fd);
    if (notAPort != PortCause::None) {
        PortFacts facts = FactsAbout(port, choice, {});
        facts.cause = notAPort;
        FailAt(PortStep::Configure, PortTrouble::NotASerialPort, std::move(facts), places);
    }
    opened->TakeExclusively(places);
    opened->Configure();
    return opened;
}

}  // namespace tavrel

// termios backend: the Windows port settings carried over to a POSIX tty.
#include "erase_link/serial_line.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "erase_link/exception.h"

namespace tavrel {
namespace {

// "com1".."com3" mean nothing to a POSIX system. The owner (or a test) may
// point each at any device through TAVREL_COM1..3; otherwise they are the
// first three on-board ports.
std::string DevicePathFor(const std::string& port) {
    if (port.size() != 4 || port.compare(0, 3, "com") != 0 || port[3] < '1' || port[3] > '3') {
        return {};
    }
    const std::string variable = "TAVREL_COM" + port.substr(3);
    const char* configured = std::getenv(variable.c_str());
    if (configured != nullptr && *configured != '\0') return configured;
    return "/dev/ttyS" + std::to_string(port[3] - '1');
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
    int fd = -1;
    bool madeExclusive = false;

    PosixSerialLine(std::string port_name, int descriptor) : name(std::move(port_name)), fd(descriptor) {}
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

    [[noreturn]] void Fail(std::string_view what) const {
        throw Exception("Error: Can not " + std::string(what) + " " + name);
    }

    void TakeExclusively() {
        // flock holds against root and every program that honours it;
        // TIOCEXCL turns away other users' opens even when they do not.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) Fail("open");
        madeExclusive = ioctl(fd, TIOCEXCL) == 0;
    }

    void Configure() const {
        termios wanted{};
        if (tcgetattr(fd, &wanted) != 0) Fail("configure");
        ApplyLineSettings(wanted);
        termios actual{};
        if (tcsetattr(fd, TCSANOW, &wanted) != 0 || tcgetattr(fd, &actual) != 0 || !SettingsTook(wanted, actual)) {
            Fail("configure");
        }
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) Fail("configure");
        RaiseDtrAndRts();
    }

    void RaiseDtrAndRts() const {
        // A pseudo-terminal has no modem lines and says so; that is no fault.
        int lines = TIOCM_DTR | TIOCM_RTS;
        if (ioctl(fd, TIOCMBIS, &lines) != 0 && errno != ENOTTY && errno != EINVAL) Fail("configure");
    }

    void Send(const ByteString& bytes) override {
        if (fd < 0) Fail("write to");
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) Fail("write to");
            done += static_cast<std::size_t>(written);
        }
        // Wait until the bytes have left the driver, so the pause that follows
        // is a pause on the wire.
        if (RetryOnInterrupt(tcdrain, fd) != 0) Fail("write to");
    }
};

}  // namespace

std::string DeviceFor(const std::string& port) { return DevicePathFor(port); }

std::unique_ptr<SerialLine> SerialLine::Open(const std::string& port) {
    const std::string path = DevicePathFor(port);
    // Non-blocking, so that the open does not wait for a carrier that a
    // calculator never raises; the port must never become our controlling tty.
    const int fd = path.empty() ? -1 : open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw Exception("Error: Can not open " + port);
    auto opened = std::make_unique<PosixSerialLine>(port, fd);
    opened->TakeExclusively();
    opened->Configure();
    return opened;
}

}  // namespace tavrel

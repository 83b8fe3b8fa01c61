#pragma once
// A pseudo-terminal standing in for the calculator's end of the cable. The
// test holds the master; the code under test opens the slave by its path.
// A reader thread takes every byte that arrives, with its arrival time.
// The test keeps no descriptor of the slave open: the program under test
// would rightly take that for another program holding its port.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tavrel::testing {

struct Arrival {
    std::uint8_t byte;
    std::chrono::steady_clock::time_point at;
};

class PseudoTerminal {
public:
    PseudoTerminal() {
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
        // Not inherited by programs the test starts: a stray copy would hold
        // the port open in their name.
        fcntl(master_, F_SETFD, FD_CLOEXEC);
        fcntl(slave_, F_SETFD, FD_CLOEXEC);
        path_ = ttyname(slave_);
        // Raw on both sides from the start, so nothing we read was rewritten
        // by the line discipline before the code under test configured it.
        termios raw{};
        tcgetattr(slave_, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave_, TCSANOW, &raw);
        close(slave_);
        opened_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (opened_ < 0 || inotify_add_watch(opened_, path_.c_str(), IN_OPEN) < 0)
            throw std::runtime_error("cannot watch the pseudo-terminal for opens");
        reader_ = std::thread([this] { ReadUntilStopped(); });
    }
    ~PseudoTerminal() {
        if (stopper_ >= 0) close(stopper_);
        CloseMaster();
        close(opened_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& Path() const { return path_; }

    // The settings the code under test gave the line, as the far end sees them.
    termios Settings() const {
        termios t{};
        const Slave slave(path_);
        tcgetattr(slave.fd, &t);
        return t;
    }

    // Whether this system answers TIOCGEXCL at all, as every Linux does for a
    // pseudo-terminal: user-mode emulation of another processor (the arm64
    // build's tests) sets the flag but cannot read it back (qemu 7 says
    // ENOSYS, qemu 10 ENOTTY).
    static bool CanTellExclusive() {
        const PseudoTerminal probe;
        const Slave slave(probe.path_);
        int exclusive = 0;
        return ioctl(slave.fd, TIOCGEXCL, &exclusive) == 0;
    }

    // Whether the tty turns away opens by anyone but root (TIOCEXCL). Only
    // root may look while the flag is set: the tests run as root.
    bool IsExclusive() const {
        int exclusive = 0;
        const Slave slave(path_);
        ioctl(slave.fd, TIOCGEXCL, &exclusive);
        return exclusive != 0;
    }

    // Stops the line's output, as a wedged adapter would: writes to it then
    // block or are refused for want of room. Done through a descriptor of the
    // test's own, opened after the code under test opened the port.
    void StopOutput() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!HoldOutput()) throw std::runtime_error("cannot stop the output");
    }

    // The same, done by the reader the moment it has read `count` bytes, so
    // that the very next send finds the line held, however busy the machine.
    // Whether it was done shows in OutputStopped.
    void StopOutputAfter(std::size_t count) {
        std::lock_guard<std::mutex> lock(mutex_);
        stopAfter_ = count;
    }
    bool OutputStopped() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopper_ >= 0;
    }

    // The width the terminal reports to a program that writes to it, as a
    // terminal window of that many columns would.
    void SetColumns(unsigned short columns) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = columns;
        if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("cannot set the terminal's width");
    }

    // Cuts the cable: the slave side then fails every write with EIO.
    void CloseMaster() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (master_ >= 0) close(master_);
        master_ = -1;
    }

    std::vector<Arrival> WaitForBytes(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait_for(lock, timeout, [&] { return arrivals_.size() >= count; });
        return arrivals_;
    }

    std::vector<Arrival> Arrivals() {
        std::lock_guard<std::mutex> lock(mutex_);
        return arrivals_;
    }

    // Every byte written to the slave so far, once the reader has taken all
    // of them: none is left unread at the master, and the reader has gone
    // round at least once since, so what it read is recorded.
    std::vector<Arrival> ArrivalsSoFar() {
        for (int unread = 1; unread > 0;) {
            if (ioctl(master_, FIONREAD, &unread) != 0) break;
            if (unread > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::unique_lock<std::mutex> lock(mutex_);
        const unsigned long long seen = rounds_;
        arrived_.wait(lock, [&] { return rounds_ >= seen + 2 || stop_; });
        return arrivals_;
    }

private:
    bool HoldOutput() {
        const int fd = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        if (tcflow(fd, TCOOFF) != 0) {
            close(fd);
            return false;
        }
        stopper_ = fd;
        return true;
    }

    // The slave opened for a moment, to look at it.
    struct Slave {
        explicit Slave(const std::string& path) : fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
        ~Slave() {
            if (fd >= 0) close(fd);
        }
        Slave(const Slave&) = delete;
        Slave& operator=(const Slave&) = delete;
        int fd;
    };

    void ReadUntilStopped() {
        ReadAtRealTimePriority();
        while (!stop_) {
            NoteRound();
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            if (!(p.revents & POLLIN)) {
                WaitForTheSlaveToOpen();
                continue;
            }
            std::uint8_t buffer[256];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            const auto now = std::chrono::steady_clock::now();
            if (n <= 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            for (ssize_t i = 0; i < n; ++i) arrivals_.push_back({buffer[i], now});
            if (stopAfter_ > 0 && arrivals_.size() >= stopAfter_ && stopper_ < 0) HoldOutput();
            arrived_.notify_all();
        }
    }

    // Hung up: nobody has the slave open, and the master says so at once
    // however long a poll would wait. The watch wakes the reader the moment
    // someone opens it, so its first byte is stamped on time, without
    // spinning until then. Events from before the look at the master are
    // dropped first: an open after it still wakes the reader.
    void WaitForTheSlaveToOpen() {
        alignas(inotify_event) char events[1024];
        while (read(opened_, events, sizeof events) > 0) {
        }
        pollfd master{master_, POLLIN, 0};
        if (poll(&master, 1, 0) == 0 || (master.revents & POLLIN)) return;
        pollfd opened{opened_, POLLIN, 0};
        poll(&opened, 1, 20);
    }

    // A byte is stamped when the reader wakes for it: on a busy machine a
    // reader waiting its turn stamps the first byte late, and the pauses
    // after it look short. Real-time priority wakes it at once; where the
    // machine refuses that (not root), it reads at normal priority.
    static void ReadAtRealTimePriority() {
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO);
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    }

    void NoteRound() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++rounds_;
        arrived_.notify_all();
    }

    int master_ = -1;
    int slave_ = -1;
    int stopper_ = -1;
    std::size_t stopAfter_ = 0;  // bytes read before the reader stops the output; 0 for never
    int opened_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Arrival> arrivals_;
    unsigned long long rounds_ = 0;  // passes of the reader's loop
    std::thread reader_;
};

}  // namespace tavrel::testing

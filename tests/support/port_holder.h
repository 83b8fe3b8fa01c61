#pragma once
// Another program holding a serial port, in one of the ways programs do: a
// child process that opens the device and keeps it until the test lets go.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace tavrel::testing {

class PortHolder {
public:
    enum class Way {
        Plain,      // opened, nothing more: a terminal program, a modem prober
        Flock,      // and locked with flock
        Exclusive,  // and marked TIOCEXCL
    };

    // The child is named "tavrel-holder" in /proc.
    PortHolder(const std::string& device, Way way) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(commands_) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(commands_[1]);
            prctl(PR_SET_NAME, "tavrel-holder");
            const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            bool held = fd >= 0;
            if (held && way == Way::Flock) held = flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (held && way == Way::Exclusive) held = ioctl(fd, TIOCEXCL) == 0;
            const char ok = held ? 'y' : 'n';
            (void)!write(ready[1], &ok, 1);
            // Each byte the test sends goes out through the held descriptor,
            // until the test closes its end.
            for (char byte; read(commands_[0], &byte, 1) == 1;) (void)!write(fd, &byte, 1);
            _exit(0);
        }
        close(ready[1]);
        close(commands_[0]);
        char ok = 'n';
        (void)!read(ready[0], &ok, 1);
        close(ready[0]);
        holding_ = ok == 'y';
    }
    ~PortHolder() {
        close(commands_[1]);
        waitpid(pid_, nullptr, 0);
    }
    PortHolder(const PortHolder&) = delete;
    PortHolder& operator=(const PortHolder&) = delete;

    bool Holding() const { return holding_; }
    pid_t Pid() const { return pid_; }
    std::string Name() const { return "tavrel-holder (process " + std::to_string(pid_) + ")"; }

    // Proves the holder's descriptor still works: the byte reaches the far end.
    void WriteThroughItsDescriptor(char byte) { (void)!write(commands_[1], &byte, 1); }

private:
    int commands_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool holding_ = false;
};

}  // namespace tavrel::testing

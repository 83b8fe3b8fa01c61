#pragma once
// A small PC under QEMU's system emulator, with real serial hardware for a
// Debian kernel's own drivers: two 16550 UARTs (ttyS0, its console, and
// ttyS1) and an FTDI USB adapter (ttyUSB0) on an xHCI controller. The host's
// root is its root too, read-only over 9p at /host, so it runs this build's
// program as it is. Made by tests/hardware/make-pc.sh; booted once for all
// the cases.
//
// What the test holds: the far end of ttyS1 and of the adapter (QEMU socket
// chardevs, read with each byte's arrival time), the PC's command port (a
// shell, pc-init.sh), QEMU's monitor (to pull the adapter out and plug it
// back) and its trace of what the drivers told the hardware.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include "support/argument_vector.h"

extern char** environ;

namespace tavrel::testing {

// A byte at a far end, with when it came: on the steady clock for the
// pauses, on the wall clock to set beside QEMU's trace.
struct FarEndByte {
    std::uint8_t byte;
    std::chrono::steady_clock::time_point at;
    std::chrono::system_clock::time_point wallAt;
};

// A unix socket QEMU listens on, connected as soon as it is there.
inline int ConnectTo(const std::string& path, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
        close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("QEMU never listened on " + path);
}

inline void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("cannot write to QEMU");
        done += static_cast<std::size_t>(n);
    }
}

// One far end of a cable: every byte the PC sent on it.
class FarEnd {
public:
    explicit FarEnd(const std::string& socketPath)
        : fd_(ConnectTo(socketPath, std::chrono::seconds(30))), reader_([this] { Read(); }) {}
    ~FarEnd() {
        stop_ = true;
        reader_.join();
        close(fd_);
    }
    FarEnd(const FarEnd&) = delete;
    FarEnd& operator=(const FarEnd&) = delete;

    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        bytes_.clear();
    }
    std::vector<FarEndByte> Bytes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return bytes_;
    }
    std::vector<FarEndByte> WaitForBytes(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait_for(lock, timeout, [&] { return bytes_.size() >= count; });
        return bytes_;
    }

private:
    void Read() {
        // Read at once even on a busy machine, where the test may (as root).
        sched_param priority{};
        priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            std::uint8_t chunk[256];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) return;
            const auto at = std::chrono::steady_clock::now();
            const auto wallAt = std::chrono::system_clock::now();
            std::lock_guard<std::mutex> lock(mutex_);
            for (ssize_t i = 0; i < n; ++i) bytes_.push_back({chunk[i], at, wallAt});
            arrived_.notify_all();
        }
    }

    int fd_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<FarEndByte> bytes_;
    std::thread reader_;
};

struct CommandResult {
    std::string output;  // standard output and error, as they came
    int status = -1;
};

class VirtualPc {
public:
    // cache: what make-pc.sh made; scratch: a folder of the test's own, for
    // QEMU's sockets, the console and the trace.
    VirtualPc(const std::string& cache, const std::string& scratch) : scratch_(scratch) {
        std::ofstream(scratch_ + "/trace-events") << "serial_update_parameters\nserial_write\nusb_serial_*\n";
        std::vector<std::string> command = {
            "qemu-system-x86_64", "-accel", "tcg", "-m", "512", "-nodefaults", "-display", "none", "-no-reboot",
            "-kernel", cache + "/vmlinuz", "-initrd", cache + "/initrd.img",
            "-append", "console=ttyS0 panic=-1 loglevel=4",
            "-serial", "file:" + scratch_ + "/console.log",
            "-chardev", "socket,id=uart,server=on,wait=off,path=" + scratch_ + "/uart.sock", "-serial", "chardev:uart",
            "-device", "qemu-xhci,id=xhci",
            "-chardev", "socket,id=ftdi,server=on,wait=off,path=" + scratch_ + "/adapter.sock",
            "-device", std::string(kAdapter),
            "-device", "virtio-serial-pci",
            "-chardev", "socket,id=agent,server=on,wait=off,path=" + scratch_ + "/agent.sock",
            "-device", "virtserialport,chardev=agent,name=agent",
            "-virtfs", "local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap",
            "-monitor", "unix:" + scratch_ + "/monitor.sock,server=on,wait=off",
            "-msg", "timestamp=on", "-trace", "events=" + scratch_ + "/trace-events", "-D", scratch_ + "/trace.log"};
        std::vector<char*> argv = ArgumentVector(command);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        const std::string qemuLog = scratch_ + "/qemu.log";
        posix_spawn_file_actions_addopen(&actions, 1, qemuLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned = posix_spawnp(&qemu_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) throw std::runtime_error("cannot start qemu-system-x86_64");
        // The adapter is plugged in once its far end is there.
        uart = std::make_unique<FarEnd>(scratch_ + "/uart.sock");
        adapter = std::make_unique<FarEnd>(scratch_ + "/adapter.sock");
        agent_ = ConnectTo(scratch_ + "/agent.sock", std::chrono::seconds(30));
        monitor_ = ConnectTo(scratch_ + "/monitor.sock", std::chrono::seconds(30));
        ReadMonitorUntilPrompt();
        // The first answer comes once the PC has booted.
        if (Run("true", std::chrono::seconds(180)).status != 0) throw std::runtime_error("the PC did not boot");
    }
    ~VirtualPc() {
        uart.reset();
        adapter.reset();
        close(agent_);
        close(monitor_);
        kill(qemu_, SIGKILL);
        waitpid(qemu_, nullptr, 0);
    }
    VirtualPc(const VirtualPc&) = delete;
    VirtualPc& operator=(const VirtualPc&) = delete;

    // A shell line run in the PC, and its output and status.
    CommandResult Run(const std::string& line, std::chrono::seconds timeout = std::chrono::seconds(60)) {
        Start(line);
        return Finish(timeout);
    }
    // The same in two halves, for what the test does while it runs.
    // Each line runs in a subshell, so that its "exit" ends only itself.
    void Start(const std::string& line) { WriteAll(agent_, "( " + line + "\n) </dev/null 2>&1; echo \"@@END $?\"\n"); }
    CommandResult Finish(std::chrono::seconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        const std::string marker = "@@END ";
        for (;;) {
            const auto end = pending_.find(marker);
            const auto lineEnd = end == std::string::npos ? end : pending_.find('\n', end);
            if (lineEnd != std::string::npos) {
                CommandResult result{pending_.substr(0, end), std::stoi(pending_.substr(end + marker.size()))};
                pending_.erase(0, lineEnd + 1);
                return result;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) throw std::runtime_error("the PC did not answer in time; so far: " + pending_);
            pollfd p{agent_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(agent_, chunk, sizeof chunk);
            if (n <= 0) throw std::runtime_error("the PC's command port closed");
            pending_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // A monitor command (device_del, device_add), and what it answered.
    std::string Monitor(const std::string& command) {
        WriteAll(monitor_, command + "\n");
        return ReadMonitorUntilPrompt();
    }

    void PullTheAdapterOut() { Monitor("device_del adapter"); }
    void PlugTheAdapterIn() { Monitor("device_add " + std::string(kAdapter)); }

    // QEMU's trace from here on: what Trace() returns is what came after.
    void MarkTrace() { traceFrom_ = TraceText().size(); }
    std::string Trace() const {
        const std::string text = TraceText();
        return text.substr(std::min(traceFrom_, text.size()));
    }

    const std::string& Scratch() const { return scratch_; }

    std::unique_ptr<FarEnd> uart;
    std::unique_ptr<FarEnd> adapter;

private:
    static constexpr const char* kAdapter = "usb-serial,id=adapter,chardev=ftdi,bus=xhci.0";

    std::string TraceText() const {
        std::ifstream file(scratch_ + "/trace.log", std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string ReadMonitorUntilPrompt() {
        std::string said;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (said.find("(qemu) ") == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("QEMU's monitor is silent");
            pollfd p{monitor_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char chunk[1024];
            const ssize_t n = read(monitor_, chunk, sizeof chunk);
            if (n <= 0) throw std::runtime_error("QEMU's monitor closed");
            said.append(chunk, static_cast<std::size_t>(n));
        }
        return said;
    }

    std::string scratch_;
    pid_t qemu_ = -1;
    int agent_ = -1;
    int monitor_ = -1;
    std::string pending_;
    std::size_t traceFrom_ = 0;
};

}  // namespace tavrel::testing

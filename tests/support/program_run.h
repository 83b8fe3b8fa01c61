#pragma once
// The built program run as a person runs it from a shell, with no display:
// its standard output and error each go into a pipe of their own, read as
// they come, with the time each chunk arrived. The standard output may go
// to a terminal instead (a pseudo-terminal's far end the test reads).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/argument_vector.h"
#include "support/test_locales.h"
#include "support/test_ports.h"

extern char** environ;

namespace tavrel::testing {

class ProgramRun {
public:
    using Clock = std::chrono::steady_clock;

    // The environment is the test's own, with `extra` set and no display.
    ProgramRun(const std::vector<std::string>& command, const std::map<std::string, std::string>& extra,
               const std::string& outputTerminal = {}) {
        int out[2], err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        outRead_ = out[0];
        errRead_ = err[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (outputTerminal.empty()) {
            posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, outputTerminal.c_str(), O_RDWR | O_NOCTTY, 0);
        }
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<std::string> env = Environment(extra);
        std::vector<char*> envp = ArgumentVector(env);
        std::vector<std::string> args = command;
        std::vector<char*> argv = ArgumentVector(args);
        const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        if (spawned != 0) throw std::runtime_error("cannot start " + command.front());
        reader_ = std::thread([this] { ReadUntilClosed(); });
    }
    ~ProgramRun() {
        if (!exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        stop_ = true;
        reader_.join();
        close(outRead_);
        close(errRead_);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    void Signal(int number) const { kill(pid_, number); }
    pid_t Pid() const { return pid_; }

    // The exit status once the program has ended by itself within the
    // timeout, with its output read to the end; nothing if it is still
    // running or a signal killed it.
    std::optional<int> ExitStatus(std::chrono::milliseconds timeout) {
        const auto end = Clock::now() + timeout;
        while (!exited_ && Clock::now() < end) {
            exited_ = waitpid(pid_, &status_, WNOHANG) == pid_;
            if (!exited_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!exited_) return std::nullopt;
        // A helper the program left behind (Wine's) may hold the pipes open:
        // what the program wrote is in them by now all the same.
        for (int i = 0; i < 100 && !(outClosed_ && errClosed_); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!WIFEXITED(status_)) return std::nullopt;
        return WEXITSTATUS(status_);
    }

    std::string Output() {
        std::lock_guard<std::mutex> lock(mutex_);
        return output_;
    }
    std::string Errors() {
        std::lock_guard<std::mutex> lock(mutex_);
        return errors_;
    }
    // When `text` was first seen whole on the standard output.
    std::optional<Clock::time_point> OutputLineAt(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t found = output_.find(text);
        if (found == std::string::npos) return std::nullopt;
        for (const auto& [at, length] : outputChunks_) {
            if (found + text.size() <= length) return at;
        }
        return std::nullopt;
    }

private:
    static std::vector<std::string> Environment(const std::map<std::string, std::string>& extra) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (extra.count(name) == 0 && name != "DISPLAY" && name != "WAYLAND_DISPLAY") env.push_back(entry);
        }
        for (const auto& [name, value] : extra) {
            RefuseAnEmptyPort(name, value);
            env.push_back(name + "=" + value);
        }
        RefuseALanguageTheLocaleIgnores(extra, env);
        return env;
    }

    void ReadUntilClosed() {
        while (!stop_ && !(outClosed_ && errClosed_)) {
            pollfd fds[2] = {{outClosed_ ? -1 : outRead_, POLLIN, 0}, {errClosed_ ? -1 : errRead_, POLLIN, 0}};
            if (poll(fds, 2, 20) <= 0) continue;
            const auto now = Clock::now();
            ReadFrom(fds[0], outClosed_, output_, &now);
            ReadFrom(fds[1], errClosed_, errors_, nullptr);
        }
    }

    void ReadFrom(const pollfd& fd, std::atomic<bool>& closed, std::string& into, const Clock::time_point* at) {
        if (fd.fd < 0 || fd.revents == 0) return;
        char buffer[4096];
        const ssize_t n = read(fd.fd, buffer, sizeof buffer);
        if (n <= 0) {
            closed = true;
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        into.append(buffer, static_cast<std::size_t>(n));
        if (at != nullptr) outputChunks_.emplace_back(*at, into.size());
    }

    pid_t pid_ = -1;
    int outRead_ = -1, errRead_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::atomic<bool> stop_{false}, outClosed_{false}, errClosed_{false};
    std::mutex mutex_;
    std::string output_, errors_;
    std::vector<std::pair<Clock::time_point, std::size_t>> outputChunks_;  // arrival, output length after it
    std::thread reader_;
};

}  // namespace tavrel::testing

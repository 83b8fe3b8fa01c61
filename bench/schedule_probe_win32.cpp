// The Windows build's erase schedule, for schedule_bench --wine: runs the real
// sequence on COM1 once and prints what only the sender can see, the last
// pause (from the last send's return to the notice) and the whole run.
#include <windows.h>

#include <cstdio>

#include "erase_link/stop_signal.h"
#include "erase_link/wipe_user_bank.h"
#include "support/real_wipe_seams.h"

using namespace tavrel;

namespace {

double NowMs() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double ThreadCpuMs() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& t) { return (static_cast<double>(t.dwHighDateTime) * 4294967296.0) + t.dwLowDateTime; };
    return (ticks(kernel) + ticks(user)) / 10000.0;
}

// Notes when the last send returned.
class TimedLine : public SerialLine {
public:
    TimedLine(std::unique_ptr<SerialLine> real, double& lastSendDone) : real_(std::move(real)), done_(lastSendDone) {}
    bool Send(const ByteString& bytes) override {
        const bool done = real_->Send(bytes);
        done_ = NowMs();
        return done;
    }
    void Close() override { real_->Close(); }

private:
    std::unique_ptr<SerialLine> real_;
    double& done_;
};

}  // namespace

int main() {
    StopSignal stop;
    double opened = 0, lastSendDone = 0, notice = 0;
    WipeSeams seams = testing::RealWipeSeams(stop, [&] { notice = NowMs(); });
    seams.openLine = [&](const std::string& port) -> std::unique_ptr<SerialLine> {
        auto line = std::make_unique<TimedLine>(SerialLine::Open(port), lastSendDone);
        opened = NowMs();
        return line;
    };
    const double cpuBefore = ThreadCpuMs();
    try {
        WipeUserBank("com1", seams);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("open-to-notice-ms %.3f last-pause-ms %.3f cpu-ms %.1f\n", notice - opened, notice - lastSendDone,
                ThreadCpuMs() - cpuBefore);
    return 0;
}

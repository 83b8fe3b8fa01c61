// Runs the real erase schedule against a pseudo-terminal a few times and
// prints how closely the gaps seen at the far end follow the nominal pauses,
// for both faces in turn: the run as the window starts it (WipeUserBank with
// the real seams, in this process) and the program's terminal run (tavrel
// --erase). Prints figures; fails nothing.
//
//   schedule_bench PROGRAM [runs]              the Linux build's tavrel (default
//                                              3 runs; each takes about 2 x 7.1 s)
//   schedule_bench --wine PROBE PROGRAM [runs] the Windows build's schedule_probe.exe
//                                              and tavrel.exe under Wine, COM1 wired
//                                              through $TAVREL_WINE_PORTS/com1
//                                              (see tests/wine)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <functional>

#include "erase_link/stop_signal.h"
#include "erase_link/wipe_user_bank.h"
#include "support/program_run.h"
#include "support/pseudo_terminal.h"
#include "support/real_wipe_seams.h"

using namespace tavrel;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct RunFigures {
    std::vector<double> overshoots;  // gap at the far end minus its nominal pause
    double openToNotice = 0;         // ms; for the terminal run, from the first byte at the far end
    double drift = 0;                // open-to-notice minus the 7100 ms of pauses
    double cpu = 0;                  // ms of CPU: the sending thread's; the terminal run's whole process
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The figures from the 57 bytes at the far end, given what only the sender
// sees: the last pause (from the last send's return to the notice) and the
// whole run (from the open to the notice).
RunFigures FromArrivals(const std::vector<testing::Arrival>& arrivals, double lastPause, double openToNotice,
                        double cpu) {
    RunFigures figures;
    if (arrivals.size() != 57) {
        std::fprintf(stderr, "only %zu of 57 bytes arrived\n", arrivals.size());
        return figures;
    }
    // Sends as they arrive: 26 single bytes, then 27, then 4.
    std::vector<std::pair<std::size_t, std::size_t>> sends;  // first and last arrival index
    for (std::size_t i = 0; i < 26; ++i) sends.emplace_back(i, i);
    sends.emplace_back(26, 52);
    sends.emplace_back(53, 56);
    for (std::size_t k = 0; k + 1 < sends.size(); ++k) {
        const double nominal = k < 26 ? 100.0 : 500.0;
        figures.overshoots.push_back(Ms(arrivals[sends[k + 1].first].at - arrivals[sends[k].second].at) - nominal);
    }
    figures.overshoots.push_back(lastPause - 4000.0);
    figures.openToNotice = openToNotice;
    figures.drift = openToNotice - 7100.0;
    figures.cpu = cpu;
    return figures;
}

RunFigures MeasureOneWineRun(const std::string& probe) {
    testing::PseudoTerminal far;
    const char* ports = std::getenv("TAVREL_WINE_PORTS");
    if (ports == nullptr) {
        std::fprintf(stderr, "TAVREL_WINE_PORTS is not set\n");
        return {};
    }
    const std::string link = std::string(ports) + "/com1";
    unlink(link.c_str());
    if (symlink(far.Path().c_str(), link.c_str()) != 0) return {};
    double openToNotice = 0, lastPause = 0, cpu = 0;
    if (FILE* out = popen(("wine " + probe).c_str(), "r")) {
        if (std::fscanf(out, "open-to-notice-ms %lf last-pause-ms %lf cpu-ms %lf", &openToNotice, &lastPause, &cpu) !=
            3) {
            std::fprintf(stderr, "the probe printed no figures\n");
        }
        pclose(out);
    }
    return FromArrivals(far.WaitForBytes(57, std::chrono::seconds(2)), lastPause, openToNotice, cpu);
}

double ChildrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The program's terminal run on the pseudo-terminal: its last pause runs from
// the last byte at the far end to the notice line on its output.
RunFigures MeasureOneTerminalRun(testing::PseudoTerminal& far, const std::vector<std::string>& command,
                                 const std::map<std::string, std::string>& environment) {
    const double cpuBefore = ChildrenCpuMs();
    testing::ProgramRun run(command, environment);
    if (run.ExitStatus(std::chrono::seconds(30)) != 0) {
        std::fprintf(stderr, "the terminal run failed: %s\n", run.Errors().c_str());
        return {};
    }
    const double cpu = ChildrenCpuMs() - cpuBefore;
    const auto arrivals = far.WaitForBytes(57, std::chrono::seconds(2));
    const auto notice = run.OutputLineAt("By now, your HP49 should have beeped and rebooted.");
    if (arrivals.empty() || !notice) return {};
    return FromArrivals(arrivals, Ms(*notice - arrivals.back().at), Ms(*notice - arrivals.front().at), cpu);
}

RunFigures MeasureOneLinuxTerminalRun(const std::string& program) {
    testing::PseudoTerminal far;
    const char* missing = "/nonexistent/tavrel-bench-port";
    return MeasureOneTerminalRun(far, {program, "--erase", "com1"},
                                 {{"TAVREL_COM1", far.Path()}, {"TAVREL_COM2", missing}, {"TAVREL_COM3", missing}});
}

RunFigures MeasureOneWineTerminalRun(const std::string& program) {
    testing::PseudoTerminal far;
    const char* ports = std::getenv("TAVREL_WINE_PORTS");
    if (ports == nullptr) return {};
    const std::string link = std::string(ports) + "/com1";
    unlink(link.c_str());
    if (symlink(far.Path().c_str(), link.c_str()) != 0) return {};
    return MeasureOneTerminalRun(far, {"wine", program, "--erase", "COM1"}, {{"WINEDEBUG", "-all"}});
}

RunFigures MeasureOneRun() {
    testing::PseudoTerminal far;
    setenv("TAVREL_COM1", far.Path().c_str(), 1);
    Clock::time_point opened, notice;
    StopSignal stop;
    WipeSeams seams = testing::RealWipeSeams(stop, [&] { notice = Clock::now(); });
    auto realOpen = seams.openLine;
    seams.openLine = [&](const std::string& port) {
        auto line = realOpen(port);
        opened = Clock::now();
        return line;
    };
    const double cpuBefore = ThreadCpuMs();
    WipeUserBank("com1", seams);
    const double cpu = ThreadCpuMs() - cpuBefore;
    const auto arrivals = far.WaitForBytes(57, std::chrono::seconds(2));
    if (arrivals.empty()) return {};
    return FromArrivals(arrivals, Ms(notice - arrivals.back().at), Ms(notice - opened), cpu);
}

}  // namespace

struct Face {
    const char* name;
    std::function<RunFigures()> measure;
    std::vector<double> all;
};

int main(int argc, char** argv) {
    const bool wine = argc > 3 && std::string(argv[1]) == "--wine";
    if (!wine && argc < 2) {
        std::fprintf(stderr, "usage: schedule_bench PROGRAM [runs] | schedule_bench --wine PROBE PROGRAM [runs]\n");
        return 2;
    }
    const std::string probe = wine ? argv[2] : "";
    const std::string program = wine ? argv[3] : argv[1];
    const int runsArg = wine ? 4 : 2;
    const int runs = argc > runsArg ? std::max(1, std::atoi(argv[runsArg])) : 3;
    Face faces[] = {
        {"window", [&] { return wine ? MeasureOneWineRun(probe) : MeasureOneRun(); }, {}},
        {"terminal", [&] { return wine ? MeasureOneWineTerminalRun(program) : MeasureOneLinuxTerminalRun(program); }, {}},
    };
    std::printf("run  face      pauses  median-overshoot-ms  max-overshoot-ms  min-overshoot-ms  open-to-notice-ms  drift-ms  cpu-ms\n");
    for (int r = 1; r <= runs; ++r) {
        for (Face& face : faces) {
            RunFigures f = face.measure();
            if (f.overshoots.empty()) return 1;
            face.all.insert(face.all.end(), f.overshoots.begin(), f.overshoots.end());
            std::sort(f.overshoots.begin(), f.overshoots.end());
            std::printf("%3d  %-8s  %6zu  %19.3f  %16.3f  %16.3f  %17.1f  %8.1f  %6.1f\n", r, face.name,
                        f.overshoots.size(), f.overshoots[f.overshoots.size() / 2], f.overshoots.back(),
                        f.overshoots.front(), f.openToNotice, f.drift, f.cpu);
        }
    }
    for (Face& face : faces) {
        std::sort(face.all.begin(), face.all.end());
        std::printf("all  %-8s  %6zu  %19.3f  %16.3f  %16.3f\n", face.name, face.all.size(), face.all[face.all.size() / 2],
                    face.all.back(), face.all.front());
    }
    std::printf("window: the sequence with the real seams in this process (the Wine probe's), timed from the open and on\n"
                "the sending thread; terminal: the program's own run, timed at the far end from its first byte to\n"
                "the notice line on its output, with the CPU of the whole process.\n");
    return 0;
}

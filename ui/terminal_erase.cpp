#include "ui/terminal_erase.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "erase_link/exception.h"
#include "erase_link/serial_ports.h"
#include "erase_link/stop_signal.h"
#include "erase_link/wipe_user_bank.h"
#include "ui/error_text.h"
#include "ui/interrupt_watch.h"
#include "ui/notice_text.h"
#include "ui/run_progress.h"
#include "language/translate.h"

namespace tavrel {
namespace {

using Clock = std::chrono::steady_clock;

// How often the progress line moves and a request to stop is looked for.
constexpr std::chrono::milliseconds kRefresh{100};
// Short enough that the longest line fits 80 columns.
constexpr int kBarWidth = 16;

// The sends of a run: the status text a character at a time, then packet A,
// then packet B, the last.
constexpr std::size_t kStatusSends = wipe::kStatusText.size();
constexpr std::size_t kLastSend = kStatusSends + 2;

struct Step {
    std::size_t sendsDone;
    const char* line;
};
constexpr Step kSteps[] = {
    {kStatusSends, ForTranslation("Sent the status text.")},
    {kStatusSends + 1, ForTranslation("Sent packet A.")},
    {kLastSend, ForTranslation("Sent packet B. Waiting for the calculator to reboot.")},
};

// What the run has told so far.
struct RunState {
    bool opened = false;
    std::size_t sendsDone = 0;
    std::optional<WipeProgress> progress;
    Clock::time_point progressAt;
    bool ended = false;
    WipeOutcome outcome = WipeOutcome::Stopped;
    std::exception_ptr error;
};

std::string ProgressLine(const RunProgress& now) {
    const int filled = static_cast<int>(now.fraction * kBarWidth + 0.5);
    const int percent = static_cast<int>(now.fraction * 100 + 0.5);
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "] ";
    const std::string number = std::to_string(percent);
    line += std::string(3 - std::min<std::size_t>(number.size(), 3), ' ') + number + "%  " + now.status;
    return line;
}

// Everything the run prints on the standard output, from whichever thread:
// the progress from the terminal's thread, the notice from the run's own the
// moment its last pause is over.
class Printer {
public:
    explicit Printer(const TerminalOutput& output) : output_(output) {}

    void Heading(const std::string& port) {
        std::lock_guard<std::mutex> lock(mutex_);
        output_.out << FillIn(Translate("Erasing Port 0 of HP49 on %s"), {port}) << "\n";
        if (!ChoosePort(port).device.empty()) output_.out << FillIn(Translate("Device: %s"), {DescribePort(port)}) << "\n";
        output_.out << std::flush;
    }

    void Progress(const RunState& state, bool stopping) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!output_.outIsTerminal) {
            StepsUpTo(state.sendsDone);
        } else if (state.progress) {
            Redraw(stopping ? Translate("Stopping...") : ProgressLine(RunProgressAt(*state.progress, Clock::now() - state.progressAt)));
        }
    }

    void Notice(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (output_.outIsTerminal) {
            Redraw(ProgressLine(RunProgress{1.0, Translate("Done.")}));
            EndLine();
        } else {
            StepsUpTo(kLastSend);
        }
        output_.out << NoticeForOwner(text) << "\n" << std::flush;
    }

    // Before anything else is printed: the progress line stays as it was.
    void EndProgress() {
        std::lock_guard<std::mutex> lock(mutex_);
        EndLine();
    }

private:
    void StepsUpTo(std::size_t sendsDone) {
        for (; stepsShown_ < std::size(kSteps) && kSteps[stepsShown_].sendsDone <= sendsDone; ++stepsShown_) {
            output_.out << Translate(kSteps[stepsShown_].line) << "\n" << std::flush;
        }
    }

    // Over the line drawn before, blanking what is left of a longer one.
    void Redraw(const std::string& line) {
        const std::size_t blank = drawn_ > line.size() ? drawn_ - line.size() : 0;
        output_.out << "\r" << line << std::string(blank, ' ') << std::flush;
        drawn_ = line.size();
        lineOpen_ = true;
    }

    void EndLine() {
        if (lineOpen_) output_.out << "\n" << std::flush;
        lineOpen_ = false;
        drawn_ = 0;
    }

    std::mutex mutex_;
    const TerminalOutput& output_;
    std::size_t stepsShown_ = 0;
    std::size_t drawn_ = 0;
    bool lineOpen_ = false;
};

class TerminalRun;

// The run's line, which turns down every send once a stop is requested and
// marks the run past stopping once its last packet is on its way.
class GuardedLine final : public SerialLine {
public:
    GuardedLine(std::unique_ptr<SerialLine> real, TerminalRun& run) : real_(std::move(real)), run_(run) {}
    void Send(const ByteString& bytes) override;
    void Close() override { real_->Close(); }

private:
    std::unique_ptr<SerialLine> real_;
    TerminalRun& run_;
};

// The erase sequence on a thread of its own, so that the terminal's thread
// stays free to draw and to take the owner's requests to stop.
class TerminalRun {
public:
    TerminalRun(std::string port, Printer& printer)
        : port_(std::move(port)), printer_(printer), worker_([this] { Work(); }) {}
    ~TerminalRun() { worker_.join(); }
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    RunState Snapshot() {
        std::lock_guard<std::mutex> lock(mutex_);
        return state_;
    }

    // Stops the run as Cancel does, unless its last packet has gone out or is
    // going out: then there is nothing left to stop. Whether it stopped.
    bool StopUnlessPastStopping() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (sendsBegun_ >= kLastSend) return false;
        stop_.Request();
        return true;
    }
    bool Stopping() const { return stop_.Requested(); }

    bool BeginSend() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_.Requested()) return false;
        ++sendsBegun_;
        return true;
    }

private:
    void Work() {
        WipeSeams seams = RealWipeSeams(
            stop_, [this](const std::string& text, const std::string&) { printer_.Notice(text); },
            [this](const WipeProgress& progress) {
                Change([&](RunState& s) {
                    ++s.sendsDone;
                    s.progress = progress;
                    s.progressAt = Clock::now();
                });
            });
        const auto open = seams.openLine;
        seams.openLine = [this, open](const std::string& port) -> std::unique_ptr<SerialLine> {
            auto line = std::make_unique<GuardedLine>(open(port), *this);
            Change([](RunState& s) { s.opened = true; });
            return line;
        };
        WipeOutcome outcome = WipeOutcome::Stopped;
        std::exception_ptr error;
        try {
            outcome = WipeUserBank(port_, seams);
        } catch (...) {
            error = std::current_exception();
        }
        Change([&](RunState& s) {
            s.ended = true;
            s.outcome = outcome;
            s.error = error;
        });
    }

    template <class Edit>
    void Change(Edit edit) {
        std::lock_guard<std::mutex> lock(mutex_);
        edit(state_);
    }

    const std::string port_;
    Printer& printer_;
    StopSignal stop_;
    std::mutex mutex_;
    RunState state_;
    std::size_t sendsBegun_ = 0;
    std::thread worker_;  // last: starts once everything it uses is in place
};

// A send after a stop request sends nothing; the pause after it then ends the run.
void GuardedLine::Send(const ByteString& bytes) {
    if (run_.BeginSend()) real_->Send(bytes);
}

// Says what failed and returns which failure it was: a port that never
// opened sent nothing; a line that failed once open left the sequence short.
int ReportFailure(const std::exception_ptr& error, bool opened, std::ostream& err) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& failure) {
        err << "tavrel: " << ErrorText(failure) << "\n" << std::flush;
        return opened ? ExitLineFailed : ExitPortUnusable;
    } catch (const std::exception& failure) {
        err << "tavrel: " << ErrorText(failure) << "\n" << std::flush;
        return ExitFailed;
    }
}

int Erase(const std::string& port, const TerminalOutput& output) {
    InterruptWatch interruptions;  // before the run's thread starts, which then leaves them to it
    Printer printer(output);
    printer.Heading(port);
    int stoppedBy = 0;
    RunState state;
    {
        TerminalRun run(port, printer);
        for (state = run.Snapshot(); !state.ended; state = run.Snapshot()) {
            printer.Progress(state, run.Stopping());
            const int request = interruptions.Wait(kRefresh);
            if (request != 0 && stoppedBy == 0 && run.StopUnlessPastStopping()) stoppedBy = request;
        }
    }  // the run's thread has ended and the port is released
    printer.EndProgress();
    if (state.error) return ReportFailure(state.error, state.opened, output.err);
    if (state.outcome == WipeOutcome::Stopped) {
        output.err << "tavrel: " << WipeCancelledSummary(port) << "\n" << std::flush;
        return ExitSignalBase + stoppedBy;
    }
    return ExitDone;
}

}  // namespace

int EraseFromTerminal(const std::string& port, const TerminalOutput& output) {
    try {
        return Erase(port, output);
    } catch (const std::exception& error) {
        output.err << "tavrel: " << ErrorText(error) << "\n" << std::flush;
        return ExitFailed;
    }
}

}  // namespace tavrel

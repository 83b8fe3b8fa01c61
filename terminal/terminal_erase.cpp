#include "terminal/terminal_erase.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include "erase_link/erase_run.h"
#include "erase_link/exception.h"
#include "erase_link/port_failure.h"
#include "erase_link/serial_ports.h"
#include "language/translate.h"
#include "terminal/interrupt_watch.h"
#include "words/error_text.h"
#include "words/port_words.h"
#include "words/run_progress.h"

namespace tavrel {
namespace {

using Clock = std::chrono::steady_clock;

// How often the progress line moves when nothing else happens.
constexpr std::chrono::milliseconds kRefresh{100};
// Short enough that the longest line fits 80 columns.
constexpr int kBarWidth = 16;

constexpr std::size_t kStatusSends = wipe::kStatusText.size();

struct Step {
    std::size_t sendsDone;
    const char* line;
};
constexpr Step kSteps[] = {
    {kStatusSends, ForTranslation("Sent the status text.")},
    {kStatusSends + 1, ForTranslation("Sent packet A.")},
    {wipe::kSendCount, ForTranslation("Sent packet B. Waiting for the calculator to reboot.")},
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

// Everything the run prints on the standard output, from the terminal's
// thread: the heading, the progress, the notice.
class Printer {
public:
    explicit Printer(const TerminalOutput& output) : output_(output) {}

    // What runs where: the very device the run opens, described from the
    // ports found with it.
    void Heading(const std::string& port, const PortChoice& choice, const std::vector<SerialPortInfo>& present) {
        output_.out << RunHeading(port) << "\n";
        if (!choice.device.empty()) output_.out << DeviceLine(DescribePort(port, choice, present)) << "\n";
        output_.out << std::flush;
    }

    void Progress(const RunSnapshot& state) {
        if (!output_.outIsTerminal) {
            StepsUpTo(state.sendsDone);
        } else if (state.progress) {
            Redraw(state.stopped ? StoppingText()
                                 : ProgressLine(RunProgressAt(*state.progress, Clock::now() - state.progressAt)));
        }
    }

    void Notice(const std::string& text) {
        if (output_.outIsTerminal) {
            Redraw(ProgressLine(RunProgress{1.0, Translate("Done.")}));
            EndLine();
        } else {
            StepsUpTo(wipe::kSendCount);
        }
        output_.out << text << "\n" << std::flush;
    }

    // Before anything else is printed: the progress line stays as it was.
    void EndProgress() { EndLine(); }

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

    const TerminalOutput& output_;
    std::size_t stepsShown_ = 0;
    std::size_t drawn_ = 0;
    bool lineOpen_ = false;
};

// Says what failed and returns which failure it was: a port that never
// opened sent nothing; a line that failed once open left the sequence short.
int ReportFailure(const std::exception_ptr& error, bool opened, std::ostream& err) {
    try {
        std::rethrow_exception(error);
    } catch (const PortFailure& failure) {
        err << "tavrel: " << ErrorText(failure) << "\n" << std::flush;
        return opened ? ExitLineFailed : ExitPortUnusable;
    } catch (const std::exception& failure) {
        err << "tavrel: " << ErrorText(failure) << "\n" << std::flush;
        return ExitFailed;
    }
}

int Erase(const std::string& port, const TerminalOutput& output) {
    InterruptWatch interruptions;  // before the run's thread starts, which then leaves them to it
    // Looked up once: the device the heading names is the one the run opens.
    const std::vector<SerialPortInfo> present = FindSerialPorts();
    const PortChoice choice = ChoosePort(port, present);
    Printer printer(output);
    printer.Heading(port, choice, present);
    int stoppedBy = 0;
    RunSnapshot state;
    {
        EraseRun run(port, choice, [&interruptions] { interruptions.Wake(); });
        for (state = run.Snapshot(); !state.Ended(); state = run.Snapshot()) {
            if (state.notice) {
                printer.Notice(Translate(state.notice->text.c_str()));
                run.NoticeDismissed();
                continue;
            }
            if (state.phase != RunPhase::Notice) printer.Progress(state);
            const int request = interruptions.Wait(kRefresh);
            if (request != 0 && stoppedBy == 0 && run.Stop()) stoppedBy = request;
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

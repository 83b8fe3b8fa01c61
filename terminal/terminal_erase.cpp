#include "terminal/terminal_erase.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "erase_link/run_driver.h"
#include "erase_link/exception.h"
#include "erase_link/port_failure.h"
#include "erase_link/serial_ports.h"
#include "terminal/interrupt_watch.h"
#include "terminal/terminal_width.h"
#include "words/error_text.h"
#include "words/port_words.h"
#include "words/run_progress.h"
#include "words/shown_name.h"

namespace tavrel {
namespace {

using Clock = std::chrono::steady_clock;

// The bar as wide as a terminal allows, up to the widest; a terminal that
// cannot hold the shortest beside the status gets the steps as lines.
constexpr std::size_t kWidestBar = 16;
constexpr std::size_t kShortestBar = 4;
// Where the terminal does not tell its width.
constexpr std::size_t kUsualColumns = 80;

// The columns a text takes on a terminal: one for each character (the
// texts are UTF-8, and the languages we speak have no double-width letters).
std::size_t Columns(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The columns a redrawn line may take: all but the last, where the cursor
// would wait to wrap onto a line of its own on some terminals.
std::size_t UsableColumns() {
    const int columns = TerminalColumns();
    const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : kUsualColumns;
    return width - 1;
}

std::string ProgressLine(const RunProgress& now, std::size_t barWidth) {
    const auto filled = static_cast<std::size_t>(now.fraction * static_cast<double>(barWidth) + 0.5);
    const int percent = static_cast<int>(now.fraction * 100 + 0.5);
    std::string line = "[" + std::string(filled, '#') + std::string(barWidth - filled, '-') + "] ";
    const std::string number = std::to_string(percent);
    line += std::string(3 - std::min<std::size_t>(number.size(), 3), ' ') + number + "%  " + now.status;
    return line;
}

// The progress line with the widest bar that lets it fit `columns`; nothing
// when even the shortest bar does not.
std::optional<std::string> FittedProgressLine(const RunProgress& now, std::size_t columns) {
    const std::size_t withoutBar = Columns(ProgressLine(now, 0));
    if (withoutBar + kShortestBar > columns) return std::nullopt;
    return ProgressLine(now, std::min(kWidestBar, columns - withoutBar));
}

// Everything the run prints on the standard output, from the terminal's
// thread: the heading, the progress, the notice.
class Printer {
public:
    explicit Printer(const TerminalOutput& output) : output_(output), steps_(StepLines()) {}

    // What runs where: the very device the run opens, described from the
    // ports found with it; not again when that would only repeat the device
    // the port was named by.
    void Heading(const std::string& port, const PortChoice& choice, const std::vector<SerialPortInfo>& present) {
        output_.out << RunHeading(port) << "\n";
        const std::string device = DescribePort(port, choice, present);
        if (!choice.device.empty() && device != ShownName(port)) output_.out << DeviceLine(device) << "\n";
        Flush();
    }

    // Redrawn in place where the line fits the terminal as it is now; as
    // plain lines at the steps where it does not, or on a file or a pipe.
    // Once the steps have begun as lines they go on so to the end: a bar
    // after them would tell again what they told.
    void Progress(const RunSnapshot& state) {
        if (!output_.outIsTerminal || stepsShown_ > 0) {
            StepsUpTo(state.sendsDone);
        } else if (state.progress) {
            const std::size_t columns = UsableColumns();
            const std::optional<std::string> line =
                state.stopped ? Fitting(StoppingText(), columns)
                              : FittedProgressLine(RunProgressAt(*state.progress, Clock::now() - state.progressAt), columns);
            if (line) {
                Redraw(*line, columns);
            } else {
                EndLine();
                StepsUpTo(state.sendsDone);
            }
        }
    }

    void Notice(const std::string& text) {
        const std::size_t columns = UsableColumns();
        const std::optional<std::string> done = output_.outIsTerminal && stepsShown_ == 0
                                                    ? FittedProgressLine(RunProgress{1.0, DoneText()}, columns)
                                                    : std::nullopt;
        if (done) {
            Redraw(*done, columns);
            EndLine();
        } else {
            EndLine();
            StepsUpTo(wipe::kSendCount);
        }
        output_.out << text << "\n";
        Flush();
    }

    // Once the run has ended, before anything else is printed: where the
    // steps are told as lines, those the run got to and that were not told
    // yet (its last change may come just before its end); a progress line
    // stays as it was.
    void Ended(const RunSnapshot& state) {
        if (!output_.outIsTerminal || stepsShown_ > 0) StepsUpTo(state.sendsDone);
        EndLine();
    }

    // Whether some of it could not be written (a full disk, a reader gone):
    // the system's reason for the first that could not (0 for none known).
    std::optional<int> WriteError() const { return writeError_; }

private:
    void Flush() {
        errno = 0;
        output_.out << std::flush;
        if (!output_.out && !writeError_) writeError_ = errno;
    }

    void StepsUpTo(std::size_t sendsDone) {
        for (; stepsShown_ < steps_.size() && steps_[stepsShown_].sendsDone <= sendsDone; ++stepsShown_) {
            output_.out << steps_[stepsShown_].text << "\n";
            Flush();
        }
    }

    static std::optional<std::string> Fitting(const std::string& line, std::size_t columns) {
        return Columns(line) <= columns ? std::optional<std::string>(line) : std::nullopt;
    }

    // Over the line drawn before, blanking what is left of a longer one, and
    // never past `columns`. The cursor waits at the line's start between
    // redraws: a terminal that rewraps its lines when narrowed (tmux, VTE)
    // keeps it at the start of the line it rewrapped, over several rows now,
    // and one that does not clips the line to its one row; either way all
    // that is left of the line is at the cursor and below, and a redraw at
    // another width erases it first.
    void Redraw(const std::string& line, std::size_t columns) {
        const std::size_t width = Columns(line);
        output_.out << "\r";
        if (lineOpen_ && columns != drawnAt_ && !EraseToEndOfScreen().empty()) {
            output_.out << EraseToEndOfScreen();
            drawn_ = 0;
        }
        const std::size_t blank = std::min(drawn_, columns) > width ? std::min(drawn_, columns) - width : 0;
        output_.out << line << std::string(blank, ' ') << "\r";
        Flush();
        drawn_ = width;
        drawnAt_ = columns;
        lineOpen_ = true;
    }

    // Below the line, which stays as drawn; where the terminal has changed
    // its width since, the line may lie over several rows, and is erased
    // instead: what comes next says more.
    void EndLine() {
        if (lineOpen_) {
            const bool rewrapped = UsableColumns() != drawnAt_ && !EraseToEndOfScreen().empty();
            output_.out << (rewrapped ? "\r" + std::string(EraseToEndOfScreen()) : std::string("\n"));
            Flush();
        }
        lineOpen_ = false;
        drawn_ = 0;
    }

    const TerminalOutput& output_;
    const std::vector<StepLine> steps_;
    std::size_t stepsShown_ = 0;
    std::size_t drawn_ = 0;    // the columns the line drawn last takes
    std::size_t drawnAt_ = 0;  // the columns it was fitted to
    bool lineOpen_ = false;
    std::optional<int> writeError_;
};

// Says what failed and returns which failure it was, by the failure's own
// step: a port that could not be opened or configured sent nothing; a write
// that failed left the sequence short.
int ReportFailure(const std::exception_ptr& error, std::ostream& err) {
    try {
        std::rethrow_exception(error);
    } catch (const PortFailure& failure) {
        err << ProgramsLine(ErrorText(failure)) << std::flush;
        switch (failure.Step()) {
            case PortStep::Open:
            case PortStep::Configure: return ExitPortUnusable;
            case PortStep::Write: return ExitLineFailed;
        }
        return ExitFailed;
    } catch (const std::exception& failure) {
        err << ProgramsLine(ErrorText(failure)) << std::flush;
        return ExitFailed;
    }
}

// The run as the terminal shows it: the progress line or the steps, the
// notice as a line; Ctrl-C, SIGTERM or SIGHUP passed on as a stop, the
// session's end as an end that cannot wait.
class TerminalFace final : public WaitingFace {
public:
    TerminalFace(InterruptWatch& interruptions, Printer& printer, const std::string& port)
        : interruptions_(interruptions), printer_(printer), heldReason_(SessionHeldReason(port)) {}

    // The signal of the first stop asked while one would still be taken:
    // the run's status when it ends stopped.
    int StoppedBy() const { return stoppedBy_; }

    void Wake() override { interruptions_.Wake(); }

    void PhaseBegan(RunPhase, const RunSnapshot&) override {}

    // The session's end is held while the run can still be cut short.
    void ShowProgress(const RunSnapshot& state) override {
        if (state.phase != RunPhase::Notice) printer_.Progress(state);
        interruptions_.HoldSessionEnd(state.Stoppable() ? heldReason_ : std::string());
    }

    // The program ends with the session: after the last packet the countdown
    // is not waited for, only the port's release.
    RunRequest Request(const RunSnapshot& state) override {
        const int signal = std::exchange(signal_, 0);
        if (signal != 0 && stoppedBy_ == 0 && state.Stoppable()) stoppedBy_ = signal;
        // The session's end is a SIGTERM, whether or not a wait returned it
        // (a wake from the run may have ended that wait first).
        if (interruptions_.SessionEnding()) {
            if (stoppedBy_ == 0 && state.Stoppable()) stoppedBy_ = SIGTERM;
            return RunRequest::EndNow;
        }
        return signal != 0 ? RunRequest::Stop : RunRequest::None;
    }

    void Wait(std::chrono::milliseconds atMost) override {
        if (const int signal = interruptions_.Wait(atMost); signal != 0) signal_ = signal;
    }

    void ShowNotice() override { printer_.Notice(NoticeText()); }

private:
    InterruptWatch& interruptions_;
    Printer& printer_;
    const std::string heldReason_;
    int signal_ = 0;
    int stoppedBy_ = 0;
};

int Erase(const std::string& port, const TerminalOutput& output) {
    InterruptWatch interruptions;  // before the run's thread starts, which then leaves them to it
    // Looked up once: the device the heading names is the one the run opens.
    const std::vector<SerialPortInfo> present = FindSerialPorts();
    const PortChoice choice = ChoosePort(port, present);
    Printer printer(output);
    printer.Heading(port, choice, present);
    TerminalFace face(interruptions, printer, port);
    RunSnapshot end;
    {
        RunDriver driver(port, choice, face);
        end = DriveToTheEnd(driver, face);
    }  // the run's thread has ended and the port is released
    printer.Ended(end);
    // The run is never cut for its output: what could not be shown is said,
    // and the status is the run's own.
    if (const auto reason = printer.WriteError()) output.err << ProgramsLine(CannotWriteTheOutput(*reason)) << std::flush;
    if (end.error) return ReportFailure(end.error, output.err);
    if (end.outcome == WipeOutcome::Stopped) {
        output.err << ProgramsLine(WipeCancelledSummary(port)) << std::flush;
        return ExitSignalBase + face.StoppedBy();
    }
    return ExitDone;
}

}  // namespace

int EraseFromTerminal(const std::string& port, const TerminalOutput& output) {
    try {
        return Erase(port, output);
    } catch (const std::exception& error) {
        output.err << ProgramsLine(ErrorText(error)) << std::flush;
        return ExitFailed;
    }
}

}  // namespace tavrel

#include "ui/wipe_run.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "erase_link/serial_ports.h"
#include "erase_link/stop_signal.h"
#include "ui/notice_text.h"
#include "ui/run_progress.h"
#include "language/translate.h"

namespace tavrel {
namespace {

using Clock = std::chrono::steady_clock;

// How often the box's bar and countdown move when nothing else happens.
constexpr std::chrono::milliseconds kRefresh{100};

struct Notice {
    std::string text, caption;
};

// The worker's side of a run and what it tells the window's thread. Every
// field the two threads share is behind one mutex; the worker wakes the
// window's thread after each change.
class WorkerRun {
public:
    // The port as looked up once for the run: the device the box names is
    // the one the run opens.
    WorkerRun(TApplication& application, std::string port, PortChoice choice)
        : application_(application), port_(std::move(port)), choice_(std::move(choice)), worker_([this] { Work(); }) {}
    ~WorkerRun() { Join(); }

    void Join() {
        if (worker_.joinable()) worker_.join();
    }
    WorkerRun(const WorkerRun&) = delete;
    WorkerRun& operator=(const WorkerRun&) = delete;

    struct State {
        std::optional<WipeProgress> progress;
        Clock::time_point progressAt;
        std::optional<Notice> notice;  // waiting to be shown
        bool ended = false;
        WipeOutcome outcome = WipeOutcome::Stopped;
        std::exception_ptr error;
    };

    State Snapshot() {
        std::lock_guard<std::mutex> lock(mutex_);
        return state_;
    }

    // Also lets go of a notice the worker waits on: the run ends now.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_.Request();
        }
        noticeDismissed_.notify_all();
    }
    bool Stopping() const { return stop_.Requested(); }

    // The last packet is out once nothing is left to stop, or a notice waits.
    bool SequenceSent() {
        std::lock_guard<std::mutex> lock(mutex_);
        return (state_.progress && !state_.progress->stoppable) || state_.notice || state_.outcome == WipeOutcome::Finished;
    }

    void NoticeDismissed() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            state_.notice.reset();
        }
        noticeDismissed_.notify_all();
    }

private:
    void Work() {
        WipeOutcome outcome = WipeOutcome::Stopped;
        std::exception_ptr error;
        try {
            outcome = WipeUserBank(
                port_, RealWipeSeams(
                           stop_, [this](const std::string& t, const std::string& c) { ShowNotice(t, c); },
                           [this](const WipeProgress& p) { Tell(p); }, choice_));
        } catch (...) {
            error = std::current_exception();
        }
        Change([&](State& s) {
            s.ended = true;
            s.outcome = outcome;
            s.error = error;
        });
    }

    void Tell(const WipeProgress& progress) {
        Change([&](State& s) {
            s.progress = progress;
            s.progressAt = Clock::now();
        });
    }

    // The port stays held until the owner has dismissed the notice.
    void ShowNotice(const std::string& text, const std::string& caption) {
        Change([&](State& s) { s.notice = Notice{text, caption}; });
        std::unique_lock<std::mutex> lock(mutex_);
        noticeDismissed_.wait(lock, [this] { return !state_.notice || stop_.Requested(); });
    }

    template <class Edit>
    void Change(Edit edit) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            edit(state_);
        }
        application_.Wake();
    }

    TApplication& application_;
    const std::string port_;
    const PortChoice choice_;
    StopSignal stop_;
    std::mutex mutex_;
    std::condition_variable noticeDismissed_;
    State state_;
    std::thread worker_;  // last: starts once everything it uses is in place
};

// Marks the run in the application for as long as it lives, on every path,
// with the way to stop it and wait for its port to be released.
class RunMark {
public:
    RunMark(TApplication& application, WorkerRun& run) : application_(application) {
        application_.SetActiveRun({[&run] {
                                       run.Stop();
                                       run.Join();
                                   },
                                   [&run] { return run.SequenceSent(); }});
    }
    ~RunMark() { application_.SetActiveRun({}); }
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;

private:
    TApplication& application_;
};

}  // namespace

ProgressView WipeProgressView(const std::string& port, const std::string& device, const WipeProgress* progress,
                              Clock::duration sinceProgress, bool stopping) {
    ProgressView view;
    view.heading = FillIn(Translate("Erasing Port 0 of HP49 on %s"), {port});
    if (!device.empty() && device != port) view.heading += "\n" + FillIn(Translate("Device: %s"), {device});
    if (progress == nullptr) {
        view.status = stopping ? Translate("Stopping...") : Translate("Opening the port...");
        view.cancellable = !stopping;
        return view;
    }
    const RunProgress now = RunProgressAt(*progress, sinceProgress);
    view.fraction = now.fraction;
    view.status = stopping ? Translate("Stopping...") : now.status;
    view.cancellable = progress->stoppable && !stopping;
    return view;
}

std::string WipeCancelledText(const std::string& port) {
    return WipeCancelledSummary(port) + "\n\n" +
           Translate("To try again, set the calculator in Terminal mode and click the button again.");
}

void WipeUserBankBesideWindow(TApplication& application, const std::string& port) {
    if (application.RunInProgress()) return;
    const PortChoice choice = ChoosePort(port);
    const std::string& device = choice.device;
    std::unique_ptr<ProgressBox> box = application.OpenProgressBox(Translate("Erasing Port 0"));
    WorkerRun::State state;
    bool cancelled = false;
    {
        WorkerRun run(application, port, choice);
        const RunMark mark(application, run);
        box->Show(WipeProgressView(port, device, nullptr, {}, false));
        for (state = run.Snapshot(); !state.ended; state = run.Snapshot()) {
            if (state.notice) {
                box.reset();
                application.MessageBox(NoticeForOwner(state.notice->text), NoticeForOwner(state.notice->caption), MB_OK);
                run.NoticeDismissed();
                continue;
            }
            const bool stoppable = !state.progress || state.progress->stoppable;
            if (!run.Stopping() && ((box && box->CancelPressed() && stoppable) || application.CloseRequested())) {
                cancelled = true;
                run.Stop();
            }
            if (box) {
                box->Show(WipeProgressView(port, device, state.progress ? &*state.progress : nullptr,
                                           Clock::now() - state.progressAt, run.Stopping()));
            }
            application.ProcessEvents(kRefresh);
        }
    }  // the worker has ended and the port is released
    box.reset();
    if (application.CloseRequested()) {
        application.CloseMainWindow();
        return;
    }
    if (state.error) std::rethrow_exception(state.error);
    if (cancelled && state.outcome == WipeOutcome::Stopped) {
        application.MessageBox(WipeCancelledText(port), application.Title, MB_OK | MB_ICONWARNING);
    }
}

}  // namespace tavrel

#pragma once
// An application whose window system is recorded instead of shown: its boxes,
// its menus let go, its window closed, and an event loop that only waits to
// be woken and then steps the run, as a toolkit's wake-up does. Everything
// the application decides about them (the rule book, the focus after a box,
// a box let go) runs as in the program.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "window/application.h"

namespace tavrel::testing {

struct Box {
    std::string text, caption;
    BoxStyle style;
    bool operator==(const Box& o) const { return text == o.text && caption == o.caption && style == o.style; }
};
inline void PrintTo(const Box& b, std::ostream* os) {
    *os << b.caption << " / " << b.text << " / buttons " << static_cast<int>(b.style.buttons) << ", sign "
        << static_cast<int>(b.style.sign);
}

// The application with the tests' own platform: what it is asked to show is
// recorded, and no toolkit is linked. The platform is a base of its own,
// made before the application that is given it.
class RecordingApplication : private WindowPlatform, public TApplication {
public:
    RecordingApplication() : TApplication(static_cast<WindowPlatform&>(*this)) {}

    std::vector<Box> boxes;
    std::vector<std::vector<std::string>> offers;
    std::vector<std::string> progressCaptions;
    std::vector<ProgressView> views;
    std::function<bool()> cancelWhen;    // what the progress box says of Cancel
    std::function<void()> duringEvents;  // what the owner does while events are dispatched
    // What the owner does while box number `index` (from 0) is up, before
    // answering it; a box the application lets go meanwhile answers nothing.
    std::function<void(std::size_t index)> duringBox;
    BoxAnswer answer = BoxAnswer::Ok;
    int offerChosen = -1;  // the offered port the owner picks, or -1 for OK
    int dismissals = 0;    // times open menus and boxes were told to go
    bool mainWindowClosed = false;
    bool ticking = false;
    // What had the focus after the last box: the progress box or the main window.
    enum class Focus { None, MainWindow, ProgressBox } focus = Focus::None;

    // One turn of the event loop: what the owner does meanwhile, then a wait
    // until woken (by the run, or as its refresh timer would) and the
    // wake-up's step. A box's own loop may take turns too.
    void ProcessEvents(std::chrono::milliseconds atMost) {
        if (duringEvents) duringEvents();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            woken_.wait_for(lock, atMost, [this] { return wakes_ > 0; });
            wakes_ = 0;
        }
        StepTheRun();
    }

    // The main event loop after a click, for as long as the run lasts and
    // until its end has been told.
    void FollowTheRunToItsEnd() {
        while (FollowingARun()) ProcessEvents(std::chrono::milliseconds(100));
    }

    void Wake() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++wakes_;
        }
        woken_.notify_all();
    }

private:
    void Initialize() override {}
    void CreateMainWindow(TForm1&) override {}
    void Run() override {}

    BoxAnswer ShowMessageBox(const std::string& text, const std::string& caption, BoxStyle style) override {
        boxes.push_back({text, caption, style});
        if (duringBox) duringBox(boxes.size() - 1);
        return BoxesShouldLetGo() ? kNoAnswer : answer;
    }

    // Recorded as the error box it is, with what it offered.
    int ShowPortOfferBox(const std::string& text, const std::string& caption,
                         const std::vector<std::string>& offered) override {
        boxes.push_back({text, caption, {BoxButtons::Ok, BoxSign::Stop}});
        offers.push_back(offered);
        if (duringBox) duringBox(boxes.size() - 1);
        return offerChosen;
    }

    class RecordingProgressBox : public ProgressBox {
    public:
        explicit RecordingProgressBox(RecordingApplication& application) : application_(application) {
            ++application_.progressBoxes_;
        }
        ~RecordingProgressBox() override { --application_.progressBoxes_; }
        void Show(const ProgressView& view) override { application_.views.push_back(view); }
        bool CancelPressed() const override { return application_.cancelWhen && application_.cancelWhen(); }

    private:
        RecordingApplication& application_;
    };

    std::unique_ptr<ProgressBox> ShowProgressBox(const std::string& caption) override {
        progressCaptions.push_back(caption);
        return std::make_unique<RecordingProgressBox>(*this);
    }

    void FocusMainWindowItself() override { focus = Focus::MainWindow; }
    bool FocusProgressBox() override {
        if (progressBoxes_ == 0) return false;
        focus = Focus::ProgressBox;
        return true;
    }
    void RunBegins(const std::string&) override { ticking = true; }
    void RunOver() override { ticking = false; }
    void DismissMenusAndBoxes() override { ++dismissals; }
    void CloseMainWindow() override { mainWindowClosed = true; }

    std::mutex mutex_;
    std::condition_variable woken_;
    int wakes_ = 0;
    int progressBoxes_ = 0;
};

}  // namespace tavrel::testing

#pragma once
// An application object whose boxes are recorded instead of shown, and whose
// event loop only waits to be woken.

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
    unsigned flags;
    bool operator==(const Box& o) const { return text == o.text && caption == o.caption && flags == o.flags; }
};
inline void PrintTo(const Box& b, std::ostream* os) { *os << b.caption << " / " << b.text << " / " << b.flags; }

class RecordingApplication : public TApplication {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        boxes.push_back({text, caption, flags});
        return answer;
    }

    // Recorded as the error box it is, with what it offered; nothing chosen.
    int OfferPorts(const std::string& text, const std::string& caption,
                   const std::vector<std::string>& offered) override {
        boxes.push_back({text, caption, MB_OK | MB_ICONSTOP});
        offers.push_back(offered);
        return -1;
    }
    std::vector<std::vector<std::string>> offers;

    class RecordingProgressBox : public ProgressBox {
    public:
        explicit RecordingProgressBox(RecordingApplication& application) : application_(application) {}
        void Show(const ProgressView& view) override { application_.views.push_back(view); }
        bool CancelPressed() const override { return application_.cancelWhen && application_.cancelWhen(); }

    private:
        RecordingApplication& application_;
    };

    std::unique_ptr<ProgressBox> OpenProgressBox(const std::string& caption) override {
        progressCaptions.push_back(caption);
        return std::make_unique<RecordingProgressBox>(*this);
    }

    void ProcessEvents(std::chrono::milliseconds atMost) override {
        if (duringEvents) duringEvents();
        std::unique_lock<std::mutex> lock(mutex_);
        woken_.wait_for(lock, atMost, [this] { return wakes_ > 0; });
        wakes_ = 0;
    }

    void Wake() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++wakes_;
        }
        woken_.notify_all();
    }

    std::vector<Box> boxes;
    std::vector<std::string> progressCaptions;
    std::vector<ProgressView> views;
    std::function<bool()> cancelWhen;    // what the progress box says of Cancel
    std::function<void()> duringEvents;  // what the owner does while events are dispatched
    int answer = IDOK;

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    int wakes_ = 0;
};

}  // namespace tavrel::testing

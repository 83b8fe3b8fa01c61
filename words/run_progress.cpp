#include "words/run_progress.h"

#include <algorithm>

#include "language/translate.h"
#include "words/shown_name.h"

namespace tavrel {
namespace {

unsigned long SecondsLeft(std::chrono::milliseconds left) {
    // Rounds up, so that 0 is shown only when no time is left: 1 ms gives 1, 1000 ms gives 1 and
    // 1001 ms gives 2. A negative rest counts as 0, since the cast to unsigned would otherwise
    // make a huge number of it.
    return static_cast<unsigned long>((std::max<long long>(left.count(), 0) + 999) / 1000);
}

}  // namespace

RunProgress RunProgressAt(const WipeProgress& progress, std::chrono::steady_clock::duration sinceProgress) {
    // Capped at the pause now running, so a late next step holds the bar still instead of running
    // it ahead. With 3000 ms of pauses done and a pause of 1000 ms, 400 ms later gives 3400 and
    // 1500 ms later stays at 4000.
    const auto intoPause =
        std::min(std::chrono::duration_cast<std::chrono::milliseconds>(sinceProgress), progress.pauseNow);
    // The lower bound keeps a negative elapsed time from moving the bar back before the pauses
    // already done.
    const auto done = progress.pausesDone + std::max(intoPause, std::chrono::milliseconds(0));
    RunProgress now;
    // Both counts become double before the division; dividing them as integers would give 0 until
    // the schedule's very end.
    now.fraction = static_cast<double>(done.count()) / static_cast<double>(wipe::kScheduleLength.count());
    // The same rounded number picks the plural form and is printed, so the two agree: 1 takes
    // "second", 2 takes "seconds" in English.
    const unsigned long left = SecondsLeft(wipe::kScheduleLength - done);
    const std::string count = std::to_string(left);
    now.status = progress.stoppable
                     ? FillIn(TranslatePlural("Sending the erase sequence... %s second left",
                                              "Sending the erase sequence... %s seconds left", left),
                              {count})
                     : FillIn(TranslatePlural("Waiting for the calculator to reboot... %s second left",
                                              "Waiting for the calculator to reboot... %s seconds left", left),
                              {count});
    return now;
}

std::string RunHeading(const std::string& port) { return FillIn(Translate("Erasing Port 0 of HP49 on %s"), {ShownName(port)}); }

std::string SessionHeldReason(const std::string& port) {
    // TRANSLATORS: shown by Windows beside the program when a logoff or a
    // shutdown waits for an erase; %s is the port, "com1".
    return FillIn(Translate("Erasing Port 0 of the HP49 on %s"), {port});
}

std::string DeviceLine(const std::string& described) { return FillIn(Translate("Device: %s"), {described}); }

std::string ProgressBoxCaption() { return Translate("Erasing Port 0"); }

std::vector<StepLine> StepLines() {
    // One send for each element of the status text, then one for packet A; packet B's line waits
    // for the full count of sends. A status text of 10 elements would put the first two lines at
    // 10 and 11.
    constexpr std::size_t kStatusSends = wipe::kStatusText.size();
    return {{kStatusSends, Translate("Sent the status text.")},
            {kStatusSends + 1, Translate("Sent packet A.")},
            {wipe::kSendCount, Translate("Sent packet B. Waiting for the calculator to reboot.")}};
}

std::string DoneText() { return Translate("Done."); }

std::string NoticeText() { return Translate("By now, your HP49 should have beeped and rebooted."); }

std::string NoticeCaption() { return Translate("Finish"); }

std::string StopTheRunQuestion() {
    return Translate("An erase is running. Stop it and close the program?\n\n"
                     "The calculator will not get the whole sequence, so Port 0 may not be erased.");
}

std::string SequenceCompleteQuestion() {
    return Translate("The erase sequence is complete: the calculator has all of it and should beep and reboot by "
                     "itself.\n\nClose the program now? Closing only skips the notice.");
}

std::string OpeningText() { return Translate("Opening the port..."); }

std::string StoppingText() { return Translate("Stopping..."); }

std::string WipeCancelledText(const std::string& port) {
    // Built on the summary, so that the window's box and the shorter telling can't drift apart.
    return WipeCancelledSummary(port) + "\n\n" +
           Translate("To try again, set the calculator in Terminal mode and click the button again.");
}

std::string WipeCancelledSummary(const std::string& port) {
    return FillIn(Translate("Erase cancelled on %s: the calculator did not get the whole sequence, so Port 0 may not "
                            "have been erased."),
                  {ShownName(port)});
}

std::string DisplayLostText(const std::string& port, bool sequenceComplete) {
    // Tested first: with no run going on there is no port to name, and sequenceComplete is then
    // ignored.
    if (port.empty()) return Translate("The connection to the display was lost.");
    if (sequenceComplete) {
        return FillIn(Translate("The connection to the display was lost. The erase sequence on %s was complete: the "
                                "calculator should beep and reboot by itself. The port is released."),
                      {port});
    }
    return FillIn(Translate("The connection to the display was lost. The erase on %s was stopped before its last "
                            "packet, so Port 0 may not have been erased. The port is released."),
                  {port});
}

}  // namespace tavrel

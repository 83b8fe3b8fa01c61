/*
 * Turns the run's last progress report and the time since it into a fraction done and a status
 * line, so the display can move on between reports.
 */
#include "ui/run_progress.h"

#include <algorithm>

namespace tavrel {
namespace {

std::string SecondsLeft(std::chrono::milliseconds left) {
    // Rounds up, so 1 ms still reads as 1 second and 1001 ms as 2; 0 appears only when nothing is
    // left, and a negative rest counts as 0.
    const long long seconds = (std::max<long long>(left.count(), 0) + 999) / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second left" : " seconds left");
}

}  // namespace

RunProgress RunProgressAt(const WipeProgress& progress, std::chrono::steady_clock::duration sinceProgress) {
    // Held to the current pause's length: if the next report is late, the progress waits at the
    // end of this pause.
    const auto intoPause =
        std::min(std::chrono::duration_cast<std::chrono::milliseconds>(sinceProgress), progress.pauseNow);
    const auto done = progress.pausesDone + std::max(intoPause, std::chrono::milliseconds(0));
    RunProgress now;
    now.fraction = static_cast<double>(done.count()) / static_cast<double>(wipe::kScheduleLength.count());
    const std::string left = SecondsLeft(wipe::kScheduleLength - done);
    now.status = progress.stoppable ? "Sending the erase sequence... " + left
                                    : "Waiting for the calculator to reboot... " + left;
    return now;
}

std::string WipeCancelledSummary(const std::string& port) {
    return "Erase cancelled on " + port +
           ": the calculator did not get the whole sequence, so Port 0 may not have been erased.";
}

}  // namespace tavrel
